// A small navigation database in a fresh temporary directory, built by code
// the way the index rebuild builds one, with NAV_FILES pointing at it.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "navdb/index.h"
#include "navdb/navdb.h"
#include "navdb/path.h"
#include "navdb/record.h"
#include "tests/common/small_database.h"
#include "tests/common/temp_dir.h"

namespace navdb_test {

inline nav_record make_record(const std::string& ident, const std::string& fac, int32_t lat,
                              int32_t lon, uint8_t flags = NAV_FLAG_NFDC) {
    nav_record r = nav_record_blank();
    field_set(r.ident, ident);
    field_set(r.fac, fac);
    field_set(r.name, ident + " NAME");
    field_set(r.city, ident + " CITY");
    field_set(r.state, "MA");
    field_set(r.country, "US");
    r.lat = lat;
    r.lon = lon;
    r.flags = flags;
    r.freq = fac[0] == 'V' ? 11290 : 0;
    r.wx = fac[0] == 'A' ? NAV_WX_SA : 0;
    r.mtime = 1000;
    return r;
}

inline nav_record version_record(const std::string& version = AP_DATA_VERSION) {
    nav_record r = make_record(AP_VERSION_IDENT, "A  ", 0, 0);
    field_set(r.name, version + "NAVIGATION DATA");
    return r;
}

using test_common::read_file;
using test_common::write_file;

class NavDbTest : public ::testing::Test {
  protected:
    test_common::temp_dir tmp{"navdb"};
    std::string dir = tmp.path() + "/";

    void SetUp() override {
        ap_reset();
        ix_pool_reset();
        setenv("NAV_FILES", dir.c_str(), 1);
    }

    void TearDown() override {
        ap_reset();
        ix_pool_reset();
        unsetenv("NAV_FILES");
    }

    std::string path(const std::string& name) const { return dir + name; }

    // Writes the two data files, the index (equal keys allowed, every record
    // indexed) and the pre-filter file.
    void build(const std::vector<nav_record>& navs, const std::vector<nav_record>& ints) {
        ASSERT_NO_FATAL_FAILURE(test_common::write_database(tmp.path(), navs, ints));
    }

    // The standard small database: the version record, an airport, a VOR, an
    // NDB, two intersections.
    void build_standard() {
        build({version_record(), make_record("KBOS", "A  ", 152928000, 255636000),
               make_record("BOS", "VDH", 152750000, 255400000),
               make_record("LWM", "NL ", 153000000, 256000000)},
              {make_record("ALPHA", "I  ", 150000000, 250000000),
               make_record("BRAVO", "W  ", 151000000, 251000000, 0)});
    }

    // The pre-filter file as entries.
    std::vector<id1_entry> id1_file() const {
        std::string bytes = read_file(path("airfile.id1"));
        std::vector<id1_entry> out;
        for (std::size_t off = 0; off + ID1_ENTRY_SIZE <= bytes.size(); off += ID1_ENTRY_SIZE)
            out.push_back(id1_entry_decode(reinterpret_cast<const uint8_t*>(bytes.data()) + off));
        return out;
    }
};

}  // namespace navdb_test
