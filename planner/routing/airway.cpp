// Airway files and lookups (first cut: the interface only; every lookup answers
// "none" until the files are read).
#include "planner/routing/airway.h"

int16_t awy_names[AWY_MAX_AIRWAYS];
int16_t awy_name_count = 0;

void awy_open() {}
int awy_open_dir(const std::string&, std::string* error) {
    if (error) error->clear();
    return 0;
}
void awy_close() {}
bool awy_is_open() { return false; }
void awy_reset() { awy_name_count = 0; }

int awy_read_node(awy_node& node, int32_t) {
    node = awy_node{};
    return 0;
}
int16_t awy_pts_entry(int16_t) { return -1; }
int16_t awy_find(const char*) { return 0; }
int16_t awy_fix_node(const char*, const char*) { return 0; }
int16_t awy_insert_node(const awy_node&, int) { return 1; }
int16_t awy_expand(int) { return AWY_NO_START; }

const char* awy_expand_message(int16_t code) {
    switch (code) {
        case AWY_EXPANDED: return "";
        case AWY_DIRECT: return "Route is direct";
        case AWY_NO_START: return "Start wpt not on airway";
        case AWY_NO_END: return "End wpt not on airway";
        case AWY_GAP: return "Gap in airway";
        default: return "Unknown error in awy_expand";
    }
}

int16_t awy_expand_command(int16_t, int16_t) { return 0; }
int16_t awy_strip_inserted(int16_t, int16_t) { return 0; }
int16_t awy_strip_redundant(int16_t, int16_t) { return 0; }
int16_t awy_list_fixes(int16_t, int16_t) { return 0; }
int16_t awy_list_airways(int16_t, int16_t) { return 0; }
