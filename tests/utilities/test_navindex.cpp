// navindex run as a program on databases built by code: its console text, the index it
// writes (every record, duplicates in reverse order of addition, intersections after
// the navigation records of the same key) and the pre-filter file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "navdb/index.h"
#include "navdb/navdb.h"
#include "navdb/record.h"
#include "tests/utilities/database_fixture.h"
#include "tests/utilities/program_run.h"

using namespace program_run;
using namespace database_fixture;

namespace {

std::string expected_text(int navs, int ints) {
    return "\nFile appears to have " + std::to_string(navs) + " air/nav records." +
           "\nAllocating space for indexes\nCreating new indexfile\nReading file\n" +
           "\nActually read " + std::to_string(navs) + " air/nav records.\nWrote index 2" +
           "\nReading intersections, expecting " + std::to_string(ints) + " records" + "\nWrote " +
           std::to_string(ints) + " intersection records";
}

using entries = std::vector<std::pair<std::string, int32_t>>;

}  // namespace

TEST(Navindex, EmptyDataFilesGiveAHeaderOnlyIndex) {
    temp_dir dir;
    write_data_files(dir.path(), {}, {});
    const result r = run("navindex", dir.path(), {}, "", nav_files(dir.path()));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, expected_text(0, 0));

    const std::string ix = read_file(dir.file("airfile.ixx"));
    ASSERT_EQ(ix.size(), 1030u);
    EXPECT_EQ(ix.substr(0, 10), std::string("\0\0\0\0\0\0\xff\xff\xff\xff", 10));  // used 0, p0 -1
    EXPECT_EQ(ix.substr(1024), std::string("\xff\xff\xff\xff\x01\x00", 6));  // free -1, 1 level
    ASSERT_TRUE(file_exists(dir.file("airfile.id1")));
    EXPECT_EQ(read_file(dir.file("airfile.id1")), "");
}

// NAV_FILES naming the directory without its trailing '/': the programs read and write
// the files in it, run from another directory.
TEST(Navindex, NavFilesWithoutItsSlashNamesTheDirectory) {
    temp_dir dir, elsewhere;
    write_data_files(dir.path(),
                     {version_record(), make_record("HOME", "AP ", NAV_FLAG_MARK, 1, 2)}, {});
    struct {
        const char* program;
        const char* out;
    } cases[] = {
        {"navindex", nullptr},
        {"navpurge", "Read 2 A/N/V, 0 ints, deleted 1 A/N/V, 0 ints\n"},
    };
    for (const auto& c : cases) {
        const result r = run(c.program, elsewhere.path(), {}, "", dir.path());
        EXPECT_EQ(r.status, 0) << c.program << ": " << r.err;
        if (c.out) {
            EXPECT_EQ(r.out, c.out) << c.program;
        }
    }
    EXPECT_TRUE(file_exists(dir.file("airfile.ixx")));
    EXPECT_FALSE(file_exists(elsewhere.file("airfile.ixx")));
}

TEST(Navindex, IndexesEveryRecordAndWritesThePrefilter) {
    temp_dir dir;
    nav_record deleted = make_record("GONE", "A  ", 0, 100, 200);
    deleted.status = 'd';
    const std::vector<nav_record> navs = {
        version_record(),
        make_record("SFO", "VDH", NAV_FLAG_NFDC, 135000000, 441000000),
        make_record("KSFO", "A  ", NAV_FLAG_NFDC, 135036000, -441036001),
        deleted,
        make_record("SFO", "NH ", 0, -1, 72000),
    };
    const std::vector<nav_record> ints = {
        make_record("SFO", "I  ", NAV_FLAG_NFDC, 5, 6),
        make_record("ALPHA", "W  ", 0, 7, 8),
        make_record("SFO", "X  ", NAV_FLAG_NFDC, 9, 10),
    };
    write_data_files(dir.path(), navs, ints);
    write_file(dir.file("airfile.ixx"), std::string(5000, '\x7f'));  // an old, damaged index
    write_file(dir.file("airfile.id1"), std::string(100, 'j'));

    const result r = run("navindex", dir.path(), {}, "", nav_files(dir.path()));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, expected_text(5, 3));

    const entries expected = {
        {"*****", 0},     {"ALPHA", 1000001}, {"GONE", 3}, {"KSFO", 2},
        {"SFO", 1000002}, {"SFO", 1000000},   {"SFO", 4},  {"SFO", 1},
    };
    EXPECT_EQ(index_entries(dir.file("airfile.ixx")), expected);

    const std::string id1 = read_file(dir.file("airfile.id1"));
    ASSERT_EQ(id1.size(), navs.size() * ID1_ENTRY_SIZE);
    for (std::size_t i = 0; i < navs.size(); ++i) {
        uint8_t want[ID1_ENTRY_SIZE];
        id1_entry_encode(id1_entry_of(navs[i]), want);
        EXPECT_EQ(id1.substr(i * ID1_ENTRY_SIZE, ID1_ENTRY_SIZE),
                  std::string(reinterpret_cast<char*>(want), ID1_ENTRY_SIZE))
            << "entry " << i;
    }

    // The planner's lookup on the rebuilt database: a marked record is reported as
    // marked, a shared identifier finds one of its records.
    ASSERT_EQ(open_in_process(dir.path(), AP_MODE_FULL), AP_OPEN_OK) << ap_last_error();
    nav_record rec;
    EXPECT_EQ(ap_find(rec, "GONE "), AP_DELETED);
    EXPECT_EQ(ap_find(rec, "SFO  "), AP_FOUND);
    EXPECT_EQ(std::string(rec.ident, 5), "SFO  ");
    EXPECT_EQ(ap_find(rec, "ALPHA"), AP_FOUND);
    EXPECT_EQ(std::string(rec.fac, 3), "W  ");
    ap_close();
}

// Enough records for a tree of several levels: the index steps through all of them in
// key order, the equal keys of each identifier in reverse order of addition.
TEST(Navindex, ManyRecordsWithRepeatedIdentifiers) {
    temp_dir dir;
    std::mt19937 rng(1234);
    std::vector<nav_record> navs, ints;
    entries added;
    for (int i = 0; i < 6000; ++i) {
        std::string ident;
        const int len = 1 + int(rng() % 5);
        for (int k = 0; k < len; ++k) ident += char('A' + rng() % (k == 0 ? 4 : 26));
        if (i < 4000) {
            navs.push_back(make_record(ident.c_str(), "A  ", 0, i, i));
            added.emplace_back(ident, int32_t(navs.size() - 1));
        } else {
            ints.push_back(make_record(ident.c_str(), "I  ", 0, i, i));
            added.emplace_back(ident, ap_int_recno(int32_t(ints.size() - 1)));
        }
    }
    write_data_files(dir.path(), navs, ints);
    const result r = run("navindex", dir.path(), {}, "", nav_files(dir.path()));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, expected_text(4000, 2000));

    entries expected(added.rbegin(), added.rend());
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    EXPECT_EQ(index_entries(dir.file("airfile.ixx")), expected);
    EXPECT_GT(read_file(dir.file("airfile.ixx")).size(), 1030u + 60 * 1024u);
}

// When the data files cannot be opened, or the pre-filter file cannot be written, the
// program stops before it touches the index.
TEST(Navindex, StopsBeforeDeletingTheOldIndex) {
    const struct {
        const char* name;
        bool intfile;       // intfile.dat exists
        bool id1_is_dir;    // airfile.id1 cannot be created
        const char* named;  // the file the message names
    } cases[] = {
        {"no intfile.dat", false, false, "intfile.dat"},
        {"airfile.id1 not writable", true, true, "airfile.id1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_dir dir;
        write_file(dir.file("airfile.dat"), "");
        if (c.intfile) write_file(dir.file("intfile.dat"), "");
        if (c.id1_is_dir) std::filesystem::create_directory(dir.file("airfile.id1"));
        const std::string old_index(2054, 'o');
        write_file(dir.file("airfile.ixx"), old_index);
        const result r = run("navindex", dir.path(), {}, "", nav_files(dir.path()));
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_EQ(read_file(dir.file("airfile.ixx")), old_index);
    }
}

// A trailing partial record is not a record.
TEST(Navindex, TrailingPartialRecordsAreIgnored) {
    temp_dir dir;
    write_data_files(dir.path(), {make_record("ONE", "A  ", 0, 1, 1)},
                     {make_record("TWO", "I  ", 0, 2, 2)});
    write_file(dir.file("airfile.dat"), read_file(dir.file("airfile.dat")) + std::string(50, 'p'));
    write_file(dir.file("intfile.dat"), read_file(dir.file("intfile.dat")) + std::string(24, 'p'));
    const result r = run("navindex", dir.path(), {}, "", nav_files(dir.path()));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, expected_text(1, 1));
    EXPECT_EQ(index_entries(dir.file("airfile.ixx")), (entries{{"ONE", 0}, {"TWO", 1000000}}));
    EXPECT_EQ(read_file(dir.file("airfile.id1")).size(), ID1_ENTRY_SIZE);
}

// The files rebuilt are the ones the database opens: an index and pre-filter file named
// in capitals are replaced, not left beside new lower-case ones.
TEST(Navindex, RebuildsTheIndexFilesUnderTheirExistingNames) {
    temp_dir dir;
    write_data_files(dir.path(), {version_record(), make_record("KSFO", "A  ", 0, 1, 2)}, {});
    write_file(dir.file("AIRFILE.IXX"), std::string(5000, '\x7f'));
    write_file(dir.file("AIRFILE.ID1"), std::string(100, 'j'));

    const result r = run("navindex", dir.path(), {}, "", nav_files(dir.path()));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(file_exists(dir.file("airfile.ixx")));
    EXPECT_FALSE(file_exists(dir.file("airfile.id1")));
    const entries expected = {{"*****", 0}, {"KSFO", 1}};
    EXPECT_EQ(index_entries(dir.file("AIRFILE.IXX")), expected);
    EXPECT_EQ(read_file(dir.file("AIRFILE.ID1")).size(), 2 * ID1_ENTRY_SIZE);
}
