// navpurge run as a program: only live user records are marked, in both files, and a
// second run marks nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "navdb/navdb.h"
#include "navdb/record.h"
#include "tests/utilities/database_fixture.h"
#include "tests/utilities/program_run.h"

using namespace program_run;
using namespace database_fixture;

TEST(Navpurge, MarksLiveUserRecordsOnceAndKeepsThemFindable) {
    temp_dir dir;
    nav_record gone = make_record("GONE", "A  ", 0, 3, 3);
    gone.status = 'd';
    const std::vector<nav_record> navs = {
        version_record(),                                                 // flags clear, kept
        make_record("KSFO", "A  ", NAV_FLAG_NFDC, 135000000, 441000000),  // published
        make_record("HOME", "AP ", NAV_FLAG_MARK, 136000000, 442000000),  // user
        gone,                                                             // already marked
    };
    const std::vector<nav_record> ints = {
        make_record("ARCHI", "I  ", NAV_FLAG_NFDC, 1, 2),
        make_record("MYWPT", "W  ", 0, 5, 6),
    };
    write_data_files(dir.path(), navs, ints);
    ASSERT_EQ(run("navindex", dir.path(), {}, "", nav_files(dir.path())).status, 0);

    result r = run("navpurge", dir.path(), {}, "", nav_files(dir.path()));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Read 4 A/N/V, 2 ints, deleted 1 A/N/V, 1 ints\n");

    // Only the status byte of the two user records changed; the time of change is kept.
    std::vector<nav_record> want_navs = navs, want_ints = ints;
    want_navs[2].status = 'd';
    want_ints[1].status = 'd';
    std::string air, in;
    for (const auto& x : want_navs) air += encode_nav(x);
    for (const auto& x : want_ints) in += encode_int(x);
    EXPECT_EQ(read_file(dir.file("airfile.dat")), air);
    EXPECT_EQ(read_file(dir.file("intfile.dat")), in);
    const std::string index = read_file(dir.file("airfile.ixx"));
    const std::string id1 = read_file(dir.file("airfile.id1"));

    r = run("navpurge", dir.path(), {}, "", nav_files(dir.path()));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Read 4 A/N/V, 2 ints, deleted 0 A/N/V, 0 ints\n");
    EXPECT_EQ(read_file(dir.file("airfile.dat")), air);
    EXPECT_EQ(read_file(dir.file("intfile.dat")), in);
    EXPECT_EQ(read_file(dir.file("airfile.ixx")), index);
    EXPECT_EQ(read_file(dir.file("airfile.id1")), id1);

    // The index still tells the truth: a rebuild from the marked data files gives it
    // byte for byte.
    r = run("navindex", dir.path(), {}, "", nav_files(dir.path()));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file(dir.file("airfile.ixx")), index);
    EXPECT_EQ(read_file(dir.file("airfile.id1")), id1);

    // The marked records are still found, as marked, and are no longer saved.
    ASSERT_EQ(open_in_process(dir.path(), AP_MODE_FULL), AP_OPEN_OK) << ap_last_error();
    nav_record rec;
    EXPECT_EQ(ap_find(rec, "HOME "), AP_DELETED);
    EXPECT_EQ(ap_find(rec, "MYWPT"), AP_DELETED);
    EXPECT_EQ(ap_find(rec, "KSFO "), AP_FOUND);
    ap_close();
    r = run("wptsave", dir.path(), {}, "", nav_files(dir.path()));
    EXPECT_EQ(r.out, "Read 4 A/N/V, 2 ints, saved 0 A/N/V, 0 ints\n");
}
