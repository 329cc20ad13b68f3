// The database library on any data files: the index rebuilt from them, then opened
// with a pre-filter file of any bytes, scanned, searched, read by pointer and closed.
// Damage must end in a returned failure, never in a crash or a read outside a file.
// The input is airfile.dat, intfile.dat and airfile.id1, separated by "\n----\n".
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_files.h"
#include "navdb/index.h"
#include "navdb/navdb.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view parts[3];
    fuzz::split(data, size, parts);
    fuzz::write("airfile.dat", parts[0]);
    fuzz::write("intfile.dat", parts[1]);
    std::string error;
    if (ap_rebuild_index(fuzz::dir(), nullptr, &error) != 0) return 0;
    fuzz::write("airfile.id1", parts[2]);
    if (ap_open_dir(fuzz::dir(), AP_MODE_FULL) != AP_OPEN_OK) return 0;
    int64_t sum = 0;
    for (const id1_entry& e : ap_id1()) sum += e.lat + e.lon + e.wx;
    // A lookup moves the sequential position, so the identifiers are gathered first.
    nav_record rec, found;
    std::vector<std::string> idents;
    ap_seek_nav(0);
    while (ap_next_nav(rec) == AP_NEXT_OK) idents.emplace_back(rec.ident, IDENT_LEN);
    ap_seek_int(0);
    while (ap_next_int(rec) == AP_NEXT_OK) idents.emplace_back(rec.ident, IDENT_LEN);
    for (const std::string& ident : idents) ap_find(found, ident.c_str());
    for (int16_t ptr = -1; ptr < 64; ++ptr) ap_read_ptr(rec, ptr);
    for (int16_t ptr = INT_PTR_BASE - 64; ptr <= INT_PTR_BASE; ++ptr) ap_read_ptr(rec, ptr);
    ap_read_recno(rec, INT_RECNO_BASE);
    ap_close();
    (void)sum;
    ap_reset();
    return 0;
}
