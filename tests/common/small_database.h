// Small navigation databases written by code, so that a test states exactly what is in
// each file of the database.
//
// Records are given in navigation-record form and written through the record codecs;
// intersections are narrowed into intfile.dat. The index holds every record under its
// identifier, equal keys allowed, the airfile records first (the index rebuild's
// order). A file that cannot be built fails the test. Building closes a database open
// in the test's process.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "navdb/index.h"
#include "navdb/navdb.h"
#include "navdb/record.h"
#include "tests/common/temp_dir.h"

namespace test_common {

inline std::string encode_nav(const nav_record& r) {
    uint8_t b[NAV_RECORD_SIZE];
    nav_record_encode(r, b);
    return std::string(reinterpret_cast<char*>(b), sizeof b);
}

// The record narrowed to an intersection record.
inline std::string encode_int(const nav_record& r) {
    int_record i;
    ap_nav_to_int(i, r);
    uint8_t b[INT_RECORD_SIZE];
    int_record_encode(i, b);
    return std::string(reinterpret_cast<char*>(b), sizeof b);
}

// airfile.dat and intfile.dat in `dir`, nothing else.
inline void write_data_files(const std::string& dir, const std::vector<nav_record>& navs,
                             const std::vector<nav_record>& ints) {
    std::string air, in;
    for (const auto& r : navs) air += encode_nav(r);
    for (const auto& r : ints) in += encode_int(r);
    write_file(dir + "/airfile.dat", air);
    write_file(dir + "/intfile.dat", in);
}

// The whole database in `dir`: the data files, then the index and the pre-filter file
// as the index rebuild makes them.
inline void write_database(const std::string& dir, const std::vector<nav_record>& navs,
                           const std::vector<nav_record>& ints) {
    write_data_files(dir, navs, ints);
    std::string error;
    ASSERT_EQ(ap_rebuild_index(dir + "/", nullptr, &error), 0) << error;
}

// The database of `navs` and `ints` written into `dir` and opened there (NAV_FILES
// names it).
inline void open_written_database(const std::string& dir, const std::vector<nav_record>& navs,
                                  const std::vector<nav_record>& ints = {}) {
    ASSERT_NO_FATAL_FAILURE(write_database(dir, navs, ints));
    setenv("NAV_FILES", (dir + "/").c_str(), 1);
    ASSERT_EQ(ap_open(AP_MODE_FULL), AP_OPEN_OK) << ap_last_error();
}

// An empty database in `dir`, ready for additions.
inline void write_empty_database(const std::string& dir) {
    write_database(dir, {}, {});
}

}  // namespace test_common
