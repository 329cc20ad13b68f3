// The open navigation database (being implemented; stubs for now).
#include "navdb/navdb.h"

#include <cstring>

namespace {
const std::string empty_text;
}

int ap_open(int) { return AP_OPEN_NO_DATA; }
void ap_close() {}
int ap_find(nav_record&, const char*) { return AP_NO_INDEX; }
int ap_read_recno(nav_record&, int32_t) { return 1; }
int ap_read_ptr(nav_record&, int16_t) { return 1; }
int ap_seek_nav(int32_t) { return 1; }
int ap_seek_int(int32_t) { return 1; }
int ap_next_nav(nav_record&) { return AP_NEXT_UNPOSITIONED; }
int ap_next_int(nav_record&) { return AP_NEXT_UNPOSITIONED; }
int ap_add(const nav_record&, bool) { return AP_ADD_READ_ONLY; }
int ap_update(const nav_record&, bool) { return 1; }
char* ap_key(char key[IDENT_LEN + 1], const char ident[IDENT_LEN]) {
    std::size_t n = 0;
    while (n < IDENT_LEN && ident[n] != ' ' && ident[n] != '\0') {
        key[n] = ident[n];
        ++n;
    }
    key[n] = '\0';
    return key;
}
int ap_mode() { return AP_CLOSED; }
int32_t ap_nav_count() { return 0; }
int32_t ap_int_count() { return 0; }
ix_desc* ap_index() { return nullptr; }
std::span<const id1_entry> ap_id1() { return {}; }
bool ap_last_was_int() { return false; }
const std::string& ap_airfile_path() { return empty_text; }
const std::string& ap_intfile_path() { return empty_text; }
const std::string& ap_index_path() { return empty_text; }
const std::string& ap_id1_path() { return empty_text; }
const std::string& ap_last_error() { return empty_text; }
void ap_reset() {}
