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
        std::string air, inter, id1;
        for (const nav_record& r : navs) {
            uint8_t b[NAV_RECORD_SIZE];
            nav_record_encode(r, b);
            air.append(reinterpret_cast<char*>(b), sizeof b);
            uint8_t e[ID1_ENTRY_SIZE];
            id1_entry_encode(id1_entry_of(r), e);
            id1.append(reinterpret_cast<char*>(e), sizeof e);
        }
        for (const nav_record& r : ints) {
            int_record small;
            ap_nav_to_int(small, r);
            uint8_t b[INT_RECORD_SIZE];
            int_record_encode(small, b);
            inter.append(reinterpret_cast<char*>(b), sizeof b);
        }
        write_file(path("airfile.dat"), air);
        write_file(path("intfile.dat"), inter);
        write_file(path("airfile.id1"), id1);
        ix_desc d;
        ASSERT_EQ(ix_create(path("airfile.ixx").c_str(), &d, 1), 1);
        for (std::size_t i = 0; i < navs.size(); ++i) add_key(d, navs[i], static_cast<int32_t>(i));
        for (std::size_t i = 0; i < ints.size(); ++i)
            add_key(d, ints[i], ap_int_recno(static_cast<int32_t>(i)));
        ix_close(&d);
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

    static void add_key(ix_desc& d, const nav_record& r, int32_t recno) {
        ix_entry e{};
        e.child = -1;
        e.recno = recno;
        ap_key(e.key, r.ident);
        ASSERT_EQ(ix_add(&e, &d), 1);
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
