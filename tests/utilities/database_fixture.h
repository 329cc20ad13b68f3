// Small navigation databases built by code for the utility tests.
//
// Records are made field by field and written through the record codecs, so that a
// test states exactly what is in airfile.dat and intfile.dat. The index and the
// pre-filter file are read back through the index library and the codecs.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "navdb/index.h"
#include "navdb/navdb.h"
#include "navdb/path.h"
#include "navdb/record.h"
#include "tests/common/small_database.h"
#include "tests/utilities/program_run.h"

namespace database_fixture {

// A record of class `fac` (3 characters), with the given flags and position; the other
// fields are filled so that every byte is visible in a comparison.
inline nav_record make_record(const char* ident, const char* fac, uint8_t flags, int32_t lat,
                              int32_t lon) {
    nav_record r = nav_record_blank();
    field_set(r.ident, ident);
    std::memcpy(r.fac, fac, 3);
    r.flags = flags;
    r.lat = lat;
    r.lon = lon;
    if (ap_class_in_airfile(fac[0])) {
        field_set(r.name, std::string(ident) + " FACILITY");
        field_set(r.city, "SOMEWHERE");
        field_set(r.notam, "ABC");
        r.freq = 11290;
        r.runway = 7000;
        r.var = -12;
        r.elev = 1234;
        r.wx = 0x11;
    }
    field_set(r.state, "CA");
    field_set(r.country, "US");
    r.source = (flags & NAV_FLAG_NFDC) ? 30 : 2;
    r.mtime = 600000000 + lat % 1000;
    return r;
}

// The version record of the current layout.
inline nav_record version_record() {
    nav_record r = make_record("*****", "A  ", 0, 0, 0);
    field_set(r.name, std::string(AP_DATA_VERSION) + "TEST DATA");
    return r;
}

using test_common::encode_int;
using test_common::encode_nav;
using test_common::write_data_files;

// The records of a data file, in navigation-record form.
inline std::vector<nav_record> read_nav_file(const std::string& path) {
    const std::string b = program_run::read_file(path);
    std::vector<nav_record> out;
    for (std::size_t at = 0; at + NAV_RECORD_SIZE <= b.size(); at += NAV_RECORD_SIZE)
        out.push_back(nav_record_decode(reinterpret_cast<const uint8_t*>(b.data()) + at));
    return out;
}

inline std::vector<nav_record> read_int_file(const std::string& path) {
    const std::string b = program_run::read_file(path);
    std::vector<nav_record> out;
    for (std::size_t at = 0; at + INT_RECORD_SIZE <= b.size(); at += INT_RECORD_SIZE) {
        nav_record r;
        ap_int_to_nav(r, int_record_decode(reinterpret_cast<const uint8_t*>(b.data()) + at));
        out.push_back(r);
    }
    return out;
}

// Every entry of an index file in step order: key and record number.
inline std::vector<std::pair<std::string, int32_t>> index_entries(const std::string& path) {
    std::vector<std::pair<std::string, int32_t>> out;
    ix_desc d;
    if (ix_open(path.c_str(), &d, 1) != 1) return out;
    ix_first(&d);
    ix_entry e;
    while (ix_next(&e, &d) == 1) out.emplace_back(e.key, e.recno);
    ix_close(&d);
    return out;
}

// Opens the database of `dir` in this process, as the planner would.
inline int open_in_process(const std::string& dir, int mode) {
    ap_reset();
    return ap_open_dir(dir + "/", mode);
}

inline std::string nav_files(const std::string& dir) {
    return dir + "/";
}

}  // namespace database_fixture
