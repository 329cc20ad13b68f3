// The open navigation database on small databases built in temporary
// directories: the three open modes, lookup, reads, sequential access,
// additions, rewrites and the pre-filter table.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "navdb_fixture.h"

namespace navdb_test {
namespace {

// Drives the database through real files: the tests build a small airfile.dat, intfile.dat, index
// and pre-filter table, open them in one of three modes, and check result codes, records and file
// contents. The library keeps one open database with a read position and a current record, so the
// outcome of a call depends on what was read or sought before it. A find or a read makes a record
// current; ap_update rewrites that record or moves it to the other data file. Record numbers from
// INT_RECNO_BASE up mean intfile.dat. File checks after a change follow ap_close, or the reopening
// at the 100th addition.
std::size_t file_size(const std::string& p) {
    struct stat st {};
    // A missing file counts as 0 bytes, so a size check reports a mismatch instead of stopping the
    // test.
    return stat(p.c_str(), &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
}

// Compares member by member rather than with memcmp, because padding bytes in the struct could
// make equal entries differ.
bool same_entry(const id1_entry& a, const id1_entry& b) {
    return a.fac[0] == b.fac[0] && a.fac[1] == b.fac[1] && a.lat == b.lat && a.lon == b.lon &&
           a.wx == b.wx;
}

using NavDbOpen = NavDbTest;

// Paths mode only works out the four names, so it succeeds in an empty directory. Calls that need
// the index or a data file then answer with their own refusal codes.
TEST_F(NavDbOpen, PathsOnlyOpensNothing) {
    ASSERT_EQ(ap_open(AP_MODE_PATHS), AP_OPEN_OK);  // no files exist yet
    EXPECT_EQ(ap_mode(), AP_MODE_PATHS);
    EXPECT_EQ(ap_airfile_path(), dir + "airfile.dat");
    EXPECT_EQ(ap_intfile_path(), dir + "intfile.dat");
    EXPECT_EQ(ap_index_path(), dir + "airfile.ixx");
    EXPECT_EQ(ap_id1_path(), dir + "airfile.id1");
    nav_record r;
    EXPECT_EQ(ap_find(r, "KBOS "), AP_NO_INDEX);
    EXPECT_EQ(ap_seek_nav(0), 1);
    EXPECT_EQ(ap_next_nav(r), AP_NEXT_UNPOSITIONED);
    ap_close();
    EXPECT_EQ(ap_mode(), AP_CLOSED);
}

// An unset and an empty NAV_FILES both leave bare names, relative to the working directory.
// Otherwise the value is a directory with or without its '/': "nav" gives "nav/airfile.dat".
// build_path alone would take the last part of "/data/nav" as a file name, so the slash has to be
// added before it is called.
TEST_F(NavDbOpen, NavFilesDecidesTheDirectory) {
    struct {
        const char* value;  // nullptr: unset
        const char* airfile;
        const char* index;
    } cases[] = {
        {nullptr, "airfile.dat", "airfile.ixx"},
        {"", "airfile.dat", "airfile.ixx"},
        {"/data/nav/", "/data/nav/airfile.dat", "/data/nav/airfile.ixx"},
        {"/data/nav", "/data/nav/airfile.dat", "/data/nav/airfile.ixx"},  // the same directory
        {"nav", "nav/airfile.dat", "nav/airfile.ixx"},
    };
    for (const auto& c : cases) {
        if (c.value)
            setenv("NAV_FILES", c.value, 1);
        else
            unsetenv("NAV_FILES");
        // Paths mode lets the cases name directories that need not exist on the machine running
        // the test.
        ASSERT_EQ(ap_open(AP_MODE_PATHS), AP_OPEN_OK);
        EXPECT_EQ(ap_airfile_path(), c.airfile);
        EXPECT_EQ(ap_index_path(), c.index);
        ap_close();
    }
}

// A directory given to the library without its trailing '/' is that directory.
TEST_F(NavDbOpen, DirectoryWithoutItsSlashOpensTheDatabaseInIt) {
    build_standard();
    // With NAV_FILES unset the directory can come only from the argument, so the paths below prove
    // that the argument was used.
    unsetenv("NAV_FILES");
    ASSERT_EQ(ap_open_dir(tmp.path(), AP_MODE_FULL), AP_OPEN_OK) << ap_last_error();
    EXPECT_EQ(ap_airfile_path(), dir + "airfile.dat");
    EXPECT_EQ(ap_id1_path(), dir + "airfile.id1");
    nav_record r;
    EXPECT_EQ(ap_find(r, "KBOS "), AP_FOUND);
    ap_close();
    std::string error;
    // Rebuilding and the journal path take a directory of their own and must complete the slash in
    // the same way as opening does.
    EXPECT_EQ(ap_rebuild_index(tmp.path(), nullptr, &error), 0) << error;
    EXPECT_EQ(ap_journal_path(tmp.path()), dir + AP_JOURNAL_NAME);
}

TEST_F(NavDbOpen, DataModeReadsButNeitherFindsNorChanges) {
    build_standard();
    ASSERT_EQ(ap_open(AP_MODE_DATA), AP_OPEN_OK);
    EXPECT_EQ(ap_nav_count(), 4);
    EXPECT_EQ(ap_int_count(), 2);
    EXPECT_EQ(ap_index(), nullptr);
    EXPECT_TRUE(ap_id1().empty());
    nav_record r;
    EXPECT_EQ(ap_find(r, "KBOS "), AP_NO_INDEX);
    // No seek is needed first: opening leaves the position at record 0, the version record.
    ASSERT_EQ(ap_next_nav(r), AP_NEXT_OK);
    EXPECT_EQ(field_view(r.ident), "*****");
    EXPECT_EQ(ap_add(make_record("NEW", "A  ", 0, 0), true), AP_ADD_READ_ONLY);
    // r is current after the read above, so this refusal comes from the mode and not from the lack
    // of a current record.
    EXPECT_EQ(ap_update(r, true), AP_ADD_READ_ONLY);
    ap_close();
    EXPECT_EQ(file_size(path("airfile.dat")), 4 * NAV_RECORD_SIZE);
}

TEST_F(NavDbOpen, FullModeLoadsIndexAndPreFilter) {
    build_standard();
    ASSERT_EQ(ap_open(AP_MODE_FULL), AP_OPEN_OK);
    EXPECT_EQ(ap_mode(), AP_MODE_FULL);
    EXPECT_NE(ap_index(), nullptr);
    ASSERT_EQ(ap_id1().size(), 4u);
    EXPECT_EQ(ap_id1()[1].fac[0], 'A');
    // The table holds hundredths of a degree: 152928000 / 36000 = 4248, which is 42.48 degrees.
    // Entry 1 belongs to airfile record 1, as the table runs parallel to the file.
    EXPECT_EQ(ap_id1()[1].lat, 152928000 / 36000);
    EXPECT_EQ(ap_id1()[1].wx, NAV_WX_SA);
}

TEST_F(NavDbOpen, MissingFilesAreReportedAndLeaveItClosed) {
    struct {
        const char* remove;
        int mode;
        int result;
    } cases[] = {
        {"airfile.dat", AP_MODE_DATA, AP_OPEN_NO_DATA},
        {"intfile.dat", AP_MODE_FULL, AP_OPEN_NO_DATA},
        {"airfile.ixx", AP_MODE_FULL, AP_OPEN_NO_INDEX},
        {"airfile.id1", AP_MODE_FULL, AP_OPEN_NO_INDEX},
    };
    for (const auto& c : cases) {
        // Rebuilt for each case, because the previous case removed one of the files.
        build_standard();
        std::remove(path(c.remove).c_str());
        EXPECT_EQ(ap_open(c.mode), c.result) << c.remove;
        EXPECT_EQ(ap_mode(), AP_CLOSED) << c.remove;
        // The message must hold the full path, so that the user learns which of the four files is
        // absent.
        EXPECT_NE(ap_last_error().find(path(c.remove)), std::string::npos) << ap_last_error();
        nav_record r;
        EXPECT_EQ(ap_find(r, "KBOS "), AP_NO_INDEX);
        EXPECT_EQ(ap_read_recno(r, 0), 1);
        ap_close();
    }
    // The index still opens afterwards: a failed open released it.
    build_standard();
    EXPECT_EQ(ap_open(AP_MODE_FULL), AP_OPEN_OK);
}

TEST_F(NavDbOpen, TrailingPartialRecordsAreIgnored) {
    build_standard();
    // Neither tail is long enough for a whole record, so the counts must come from dividing the
    // file size by the record size and dropping the remainder.
    write_file(path("airfile.dat"), read_file(path("airfile.dat")) + std::string(50, 'Z'));
    write_file(path("intfile.dat"), read_file(path("intfile.dat")) + std::string(24, 'Z'));
    ASSERT_EQ(ap_open(AP_MODE_FULL), AP_OPEN_OK);
    EXPECT_EQ(ap_nav_count(), 4);
    EXPECT_EQ(ap_int_count(), 2);
    nav_record r;
    ASSERT_EQ(ap_seek_nav(3), 0);
    EXPECT_EQ(ap_next_nav(r), AP_NEXT_OK);
    EXPECT_EQ(ap_next_nav(r), AP_NEXT_END);
    // Four records are numbered 0 to 3, and the two of intfile.dat start at INT_RECNO_BASE, so
    // both numbers here would point at the partial tails.
    EXPECT_EQ(ap_read_recno(r, 4), 1);
    EXPECT_EQ(ap_read_recno(r, INT_RECNO_BASE + 2), 1);
    // An addition takes the place of the partial record.
    ASSERT_EQ(ap_add(make_record("NEWA", "A  ", 1, 2), false), AP_ADD_OK);
    ap_close();
    // Exactly five records: the 50 stray bytes were overwritten. Appending after them would have
    // shifted the new record off its record boundary.
    EXPECT_EQ(file_size(path("airfile.dat")), 5 * NAV_RECORD_SIZE);
    ASSERT_EQ(ap_open(AP_MODE_FULL), AP_OPEN_OK);
    EXPECT_EQ(ap_find(r, "NEWA "), AP_FOUND);
}

TEST_F(NavDbOpen, ShortPreFilterFileIsCompletedFromTheRecords) {
    build_standard();
    std::string id1 = read_file(path("airfile.id1"));
    // Keeps 2 * 7 + 3 = 17 bytes: two whole entries and a piece of the third. Entries 2 and 3 must
    // then be made again from airfile.dat.
    write_file(path("airfile.id1"), id1.substr(0, 2 * ID1_ENTRY_SIZE + 3));
    ASSERT_EQ(ap_open(AP_MODE_FULL), AP_OPEN_OK);
    ASSERT_EQ(ap_id1().size(), 4u);
    EXPECT_EQ(ap_id1()[3].fac[0], 'N');
    EXPECT_EQ(ap_id1()[3].lat, 153000000 / 36000);
    ap_close();
    // The completed table also reaches the disk, byte for byte the same as the one that was cut.
    EXPECT_EQ(read_file(path("airfile.id1")), id1);
}

TEST_F(NavDbOpen, FileNamesInAnyCase) {
    build_standard();
    for (const char* name : {"airfile.dat", "intfile.dat", "airfile.ixx", "airfile.id1"}) {
        std::string upper = name;
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF.
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        ASSERT_EQ(std::rename(path(name).c_str(), path(upper).c_str()), 0);
    }
    ASSERT_EQ(ap_open(AP_MODE_FULL), AP_OPEN_OK) << ap_last_error();
    EXPECT_EQ(ap_index_path(), dir + "AIRFILE.IXX");
    nav_record r;
    EXPECT_EQ(ap_find(r, "ALPHA"), AP_FOUND);
    ASSERT_EQ(ap_add(make_record("KNEW", "A  ", 0, 0), true), AP_ADD_OK);
    ap_close();
    // The addition must grow the upper-case files that were opened; creating lower-case ones
    // beside them would split the database.
    EXPECT_EQ(file_size(path("AIRFILE.DAT")), 5 * NAV_RECORD_SIZE);
    EXPECT_EQ(read_file(path("AIRFILE.ID1")).size(), 5 * ID1_ENTRY_SIZE);
}

using NavDbRead = NavDbTest;

TEST_F(NavDbRead, FindReportsFoundDeletedAndMissing) {
    nav_record gone = make_record("GONE", "A  ", 0, 0);
    gone.status = 'd';
    build({version_record(), make_record("KBOS", "A  ", 1, 2), gone}, {});
    ASSERT_EQ(ap_open(AP_MODE_FULL), AP_OPEN_OK);
    nav_record r;
    EXPECT_EQ(ap_find(r, "KBOS "), AP_FOUND);
    // The name field is 42 characters wide and padded with blanks: 9 characters of text and 33
    // blanks.
    EXPECT_EQ(field_view(r.name), "KBOS NAME" + std::string(33, ' '));
    EXPECT_EQ(ap_find(r, "GONE "), AP_DELETED);
    // A deleted record is still read into r, so a caller can show it or undelete it.
    EXPECT_EQ(r.status, 'd');
    EXPECT_EQ(ap_find(r, "NONE "), AP_NOT_FOUND);
    EXPECT_EQ(ap_find(r, AP_VERSION_IDENT), AP_FOUND);
}

TEST_F(NavDbRead, KeyEndsAtTheFirstBlank) {
    struct {
        const char* ident;
        const char* key;
    } cases[] = {
        {"ABC  ", "ABC"}, {"AB CD", "AB"}, {"ABCDE", "ABCDE"}, {"     ", ""}, {"*****", "*****"}};
    for (const auto& c : cases) {
        // One byte more than the identifier, because "ABCDE" fills all the positions and the key
        // still needs its terminator.
        char key[IDENT_LEN + 1];
        EXPECT_STREQ(ap_key(key, c.ident), c.key);
    }
    build({make_record("AB", "A  ", 0, 0)}, {});
    ASSERT_EQ(ap_open(AP_MODE_FULL), AP_OPEN_OK);
    nav_record r;
    // The lookup cuts its argument by the same rule: "AB XY" becomes the key "AB" and finds the
    // record stored as "AB   ".
    EXPECT_EQ(ap_find(r, "AB XY"), AP_FOUND);
    EXPECT_EQ(field_view(r.ident), "AB   ");
}

// Every record of an identifier, in both files, the marked one too; a longer identifier
// that begins alike and the neighbours of the key are not among them.
TEST_F(NavDbRead, FindAllGivesEveryRecordOfTheIdentifier) {
    nav_record gone = make_record("ERI", "A  ", 3, 3);
    gone.status = 'd';
    build({version_record(), make_record("ERH", "A  ", 0, 0), make_record("ERI", "NM ", 1, 1),
           make_record("ERIE", "A  ", 2, 2), make_record("ERI", "VTL", 4, 4), gone,
           make_record("ERJ", "A  ", 5, 5)},
          {make_record("ERI", "I  ", 6, 6)});
    ASSERT_EQ(ap_open(AP_MODE_FULL), AP_OPEN_OK);
    std::vector<int32_t> recnos = ap_find_all("ERI  ");
    // Sorted so that the check does not depend on the order in which the index holds equal keys.
    std::sort(recnos.begin(), recnos.end());
    // Numbers count from the version record at 0, so ERI stands at 2, 4 and 5, with ERIE at 3 left
    // out. INT_RECNO_BASE is the first record of intfile.dat.
    EXPECT_EQ(recnos, (std::vector<int32_t>{2, 4, 5, INT_RECNO_BASE}));
    EXPECT_TRUE(ap_find_all("EQQ  ").empty());
    EXPECT_TRUE(ap_find_all("     ").empty());
    ap_close();
    ASSERT_EQ(ap_open(AP_MODE_DATA), AP_OPEN_OK);
    // Data mode has no index, and here that shows as an empty list, not as an error code.
    EXPECT_TRUE(ap_find_all("ERI  ").empty());
}

TEST_F(NavDbRead, IndexEntryBeyondTheDataIsNotFound) {
    build_standard();
    ix_desc d;
    ASSERT_EQ(ix_open(path("airfile.ixx").c_str(), &d, 1), 1);
    ix_entry e{};
    e.child = -1;
    // Far past the four navigation records; the second entry goes as far past the two intersection
    // records. Both keys are in the index, so only a check of the record number against the data
    // can turn them into "not found".
    e.recno = 77;
    std::strcpy(e.key, "GHOST");
    ASSERT_EQ(ix_add(&e, &d), 1);
    e.recno = INT_RECNO_BASE + 77;
    std::strcpy(e.key, "GHOSI");
    ASSERT_EQ(ix_add(&e, &d), 1);
    ix_close(&d);
    ASSERT_EQ(ap_open(AP_MODE_FULL), AP_OPEN_OK);
    nav_record r;
    EXPECT_EQ(ap_find(r, "GHOST"), AP_NOT_FOUND);
    EXPECT_EQ(ap_find(r, "GHOSI"), AP_NOT_FOUND);
}

TEST_F(NavDbRead, RecordNumbersAndPointers) {
    build_standard();
    ASSERT_EQ(ap_open(AP_MODE_FULL), AP_OPEN_OK);
    nav_record r;
    ASSERT_EQ(ap_read_recno(r, 2), 0);
    EXPECT_EQ(field_view(r.ident), "BOS  ");
    // Tells which file the last read came from; the record itself looks the same for both.
    EXPECT_FALSE(ap_last_was_int());
    ASSERT_EQ(ap_read_recno(r, INT_RECNO_BASE + 1), 0);
    EXPECT_EQ(field_view(r.ident), "BRAVO");
    EXPECT_EQ(field_view(r.fac), "W  ");
    EXPECT_TRUE(ap_last_was_int());

    // Pointers squeeze both files into one 16-bit range: airfile records count up from 0 and
    // intfile records count down from 22999. ALPHA, the first intersection, is 22999 and BRAVO is
    // 22998. With four and two records, 4 and 22997 are the first pointers on either side that
    // reach nothing.
    struct {
        int16_t ptr;
        int result;
        const char* ident;
    } cases[] = {{0, 0, "*****"}, {3, 0, "LWM  "}, {22999, 0, "ALPHA"}, {22998, 0, "BRAVO"},
                 {4, 1, ""},      {22997, 1, ""},  {-1, 1, ""}};
    for (const auto& c : cases) {
        nav_record p = nav_record_blank();
        EXPECT_EQ(ap_read_ptr(p, c.ptr), c.result) << c.ptr;
        if (c.result == 0) {
            EXPECT_EQ(field_view(p.ident), c.ident) << c.ptr;
        }
    }
}

TEST_F(NavDbRead, SequentialAccess) {
    build_standard();
    ASSERT_EQ(ap_open(AP_MODE_DATA), AP_OPEN_OK);
    nav_record r;
    std::string idents;
    while (ap_next_nav(r) == AP_NEXT_OK) idents += std::string(field_view(r.ident)) + "|";
    EXPECT_EQ(idents, "*****|KBOS |BOS  |LWM  |");
    EXPECT_EQ(ap_seek_nav(4), 0);  // the count itself: positioned at the end
    EXPECT_EQ(ap_next_nav(r), AP_NEXT_END);
    EXPECT_EQ(ap_seek_nav(5), 1);
    EXPECT_EQ(ap_seek_nav(-1), 1);
    ASSERT_EQ(ap_seek_nav(2), 0);
    ASSERT_EQ(ap_next_nav(r), AP_NEXT_OK);
    EXPECT_EQ(field_view(r.ident), "BOS  ");

    // A read by number continues sequentially after it.
    ASSERT_EQ(ap_read_recno(r, 1), 0);
    ASSERT_EQ(ap_next_nav(r), AP_NEXT_OK);
    EXPECT_EQ(field_view(r.ident), "BOS  ");

    idents.clear();
    ASSERT_EQ(ap_seek_int(0), 0);
    while (ap_next_int(r) == AP_NEXT_OK) idents += std::string(field_view(r.fac)) + "|";
    EXPECT_EQ(idents, "I  |W  |");
    // With two records, 2 would still be the end position; 3 is the first one refused.
    EXPECT_EQ(ap_seek_int(3), 1);
}

TEST_F(NavDbRead, ScanThroughThePreFilter) {
    // The nearest weather station the way the scans do it: test the 7-byte
    // entries, read full records only for candidates.
    build_standard();
    ASSERT_EQ(ap_open(AP_MODE_FULL), AP_OPEN_OK);
    std::vector<std::string> stations;
    auto table = ap_id1();
    // The index in the table is also the record number in airfile.dat, so a candidate can be read
    // directly without a lookup.
    for (std::size_t i = 0; i < table.size(); ++i) {
        // 4000 means 40.00 degrees. Entries without weather drop out here at no cost in file
        // reads.
        if (table[i].wx == 0 || table[i].lat < 4000) continue;
        nav_record r;
        ASSERT_EQ(ap_read_recno(r, static_cast<int32_t>(i)), 0);
        stations.emplace_back(field_view(r.ident));
    }
    EXPECT_EQ(stations, std::vector<std::string>{"KBOS "});
}

using NavDbChange = NavDbTest;

TEST_F(NavDbChange, AddedWaypointLandsInIntfile) {
    build_standard();
    ASSERT_EQ(ap_open(AP_MODE_FULL), AP_OPEN_OK);
    nav_record w = make_record("USER1", "W  ", 100, -200, 0);
    // These three values are set only to show that they get lost: an intfile record has no room
    // for them, nor for name and city, so they read back as 0 or blank.
    w.freq = 11300;
    w.elev = 500;
    w.var = 12;
    ASSERT_EQ(ap_add(w, true), AP_ADD_OK);
    EXPECT_EQ(ap_int_count(), 3);
    EXPECT_EQ(ap_nav_count(), 4);
    nav_record r;
    ASSERT_EQ(ap_find(r, "USER1"), AP_FOUND);
    EXPECT_TRUE(ap_last_was_int());
    EXPECT_EQ(field_view(r.fac), "W  ");
    EXPECT_EQ(field_view(r.name), std::string(42, ' '));
    EXPECT_EQ(field_view(r.city), std::string(26, ' '));
    EXPECT_EQ(r.freq, 0);
    EXPECT_EQ(r.elev, 0);
    EXPECT_EQ(r.var, 0);
    EXPECT_EQ(r.lat, 100);
    EXPECT_EQ(r.lon, -200);
    ix_entry e{};
    // Index keys carry no padding, unlike the record field, so shorter identifiers are written
    // here without their blanks.
    std::strcpy(e.key, "USER1");
    ASSERT_EQ(ix_find(&e, ap_index()), 1);
    EXPECT_EQ(e.recno, INT_RECNO_BASE + 2);
    ap_close();
    EXPECT_EQ(file_size(path("intfile.dat")), 3 * INT_RECORD_SIZE);
    // Only airfile records have pre-filter entries, so a waypoint leaves the table at four.
    EXPECT_EQ(id1_file().size(), 4u);
}

TEST_F(NavDbChange, AddedAirportGetsPreFilterEntry) {
    build_standard();
    ASSERT_EQ(ap_open(AP_MODE_FULL), AP_OPEN_OK);
    // One unit past a whole hundredth on each axis shows the rounding: division goes toward zero,
    // giving 4100 and -7000. Rounding down would give -7001 for the longitude.
    nav_record a = make_record("KXYZ", "AM ", 36000 * 4100 + 1, -36000 * 7000 - 1);
    ASSERT_EQ(ap_add(a, false), AP_ADD_OK);
    ASSERT_EQ(ap_id1().size(), 5u);
    EXPECT_TRUE(same_entry(ap_id1()[4], id1_entry_of(a)));
    nav_record r;
    ASSERT_EQ(ap_find(r, "KXYZ "), AP_FOUND);
    EXPECT_EQ(field_view(r.fac), "AM ");
    ap_close();
    auto file = id1_file();
    ASSERT_EQ(file.size(), 5u);
    EXPECT_EQ(file[4].lat, 4100);
    EXPECT_EQ(file[4].lon, -7000);
    EXPECT_EQ(0, std::memcmp(file[4].fac, "AM", 2));
}

TEST_F(NavDbChange, RewriteInPlaceRefreshesThePreFilter) {
    build_standard();
    ASSERT_EQ(ap_open(AP_MODE_FULL), AP_OPEN_OK);
    nav_record r;
    ASSERT_EQ(ap_find(r, "BOS  "), AP_FOUND);
    field_set(r.name, "BOSTON VORTAC");
    r.wx = NAV_WX_FT;
    // Ten hundredths of a degree: the table entry goes from 152750000 / 36000 = 4243 to 4253,
    // which shows after reopening that the rewrite reached the table as well.
    r.lat += 36000 * 10;
    ASSERT_EQ(ap_update(r, true), 0);
    ASSERT_EQ(ap_find(r, "ALPHA"), AP_FOUND);
    // ALPHA is in intfile.dat, so this rewrite covers the other file and must keep the flag that
    // was already set.
    r.flags |= NAV_FLAG_MARK;
    ASSERT_EQ(ap_update(r, false), 0);
    ap_close();

    ASSERT_EQ(ap_open(AP_MODE_FULL), AP_OPEN_OK);
    ASSERT_EQ(ap_find(r, "BOS  "), AP_FOUND);
    EXPECT_EQ(field_view(r.name).substr(0, 13), "BOSTON VORTAC");
    EXPECT_EQ(ap_id1()[2].wx, NAV_WX_FT);
    EXPECT_EQ(ap_id1()[2].lat, 152750000 / 36000 + 10);
    ASSERT_EQ(ap_find(r, "ALPHA"), AP_FOUND);
    EXPECT_EQ(r.flags, NAV_FLAG_NFDC | NAV_FLAG_MARK);
    EXPECT_EQ(ap_nav_count(), 4);
    EXPECT_EQ(ap_int_count(), 2);
}

TEST_F(NavDbChange, MarkingAndUndeletingAreRewrites) {
    build_standard();
    ASSERT_EQ(ap_open(AP_MODE_FULL), AP_OPEN_OK);
    nav_record r;
    ASSERT_EQ(ap_find(r, "KBOS "), AP_FOUND);
    r.status = 'd';
    ASSERT_EQ(ap_update(r, true), 0);
    // A find that meets a deleted record still makes it current, which is why the update below can
    // undelete it.
    EXPECT_EQ(ap_find(r, "KBOS "), AP_DELETED);
    r.status = ' ';
    ASSERT_EQ(ap_update(r, true), 0);
    EXPECT_EQ(ap_find(r, "KBOS "), AP_FOUND);
}

TEST_F(NavDbChange, SequentialRewriteKeepsThePosition) {
    // The bulk marking walk: read, rewrite, read on.
    build_standard();
    ASSERT_EQ(ap_open(AP_MODE_FULL), AP_OPEN_OK);
    ASSERT_EQ(ap_seek_nav(0), 0);
    nav_record r;
    int n = 0;
    // If a rewrite moved the read position, this loop would skip records or read some again, and
    // the count would not be 4.
    while (ap_next_nav(r) == AP_NEXT_OK) {
        ++n;
        r.source = 42;
        ASSERT_EQ(ap_update(r, false), 0);
    }
    EXPECT_EQ(n, 4);
    ASSERT_EQ(ap_seek_int(0), 0);
    while (ap_next_int(r) == AP_NEXT_OK) {
        ++n;
        r.status = 'd';
        ASSERT_EQ(ap_update(r, false), 0);
    }
    EXPECT_EQ(n, 6);
    ap_close();
    ASSERT_EQ(ap_open(AP_MODE_DATA), AP_OPEN_OK);
    while (ap_next_nav(r) == AP_NEXT_OK) EXPECT_EQ(r.source, 42);
    ASSERT_EQ(ap_seek_int(0), 0);
    while (ap_next_int(r) == AP_NEXT_OK) EXPECT_EQ(r.status, 'd');
}

TEST_F(NavDbChange, RewriteWithoutCurrentRecordChangesNothing) {
    build_standard();
    std::string air = read_file(path("airfile.dat"));
    std::string inter = read_file(path("intfile.dat"));
    ASSERT_EQ(ap_open(AP_MODE_FULL), AP_OPEN_OK);
    // v has a facility for airfile.dat and w one for intfile.dat, so both directions are tried
    // against each state of the current record.
    nav_record v = make_record("BOS", "VDH", 0, 0);
    nav_record w = make_record("ALPHA", "I  ", 0, 0);
    EXPECT_EQ(ap_update(v, true), 1);  // nothing read yet
    EXPECT_EQ(ap_update(w, true), 1);  // a move needs a current airfile record
    nav_record r;
    ASSERT_EQ(ap_seek_nav(1), 0);  // seeking forgets the current record
    EXPECT_EQ(ap_update(v, true), 1);
    ASSERT_EQ(ap_read_recno(r, INT_RECNO_BASE), 0);
    ASSERT_EQ(ap_seek_int(0), 0);
    EXPECT_EQ(ap_update(w, true), 1);
    EXPECT_EQ(ap_update(v, true), 1);  // a move needs a current intfile record
    ap_close();
    // Comparing whole files also catches a record appended by a move that was then refused.
    EXPECT_EQ(read_file(path("airfile.dat")), air);
    EXPECT_EQ(read_file(path("intfile.dat")), inter);
}

TEST_F(NavDbChange, VorBecomingAnIntersectionMovesToIntfile) {
    build_standard();
    ASSERT_EQ(ap_open(AP_MODE_FULL), AP_OPEN_OK);
    nav_record r;
    ASSERT_EQ(ap_find(r, "BOS  "), AP_FOUND);
    field_set(r.fac, "I  ");
    ASSERT_EQ(ap_update(r, true), 0);
    EXPECT_EQ(ap_nav_count(), 4);
    EXPECT_EQ(ap_int_count(), 3);

    // The old record stays in airfile.dat, marked; the identifier now finds
    // the new intersection record.
    nav_record old;
    // Record 2 is still at its place: a move adds a record to the other file and marks the old
    // one, so other record numbers stay valid.
    ASSERT_EQ(ap_read_recno(old, 2), 0);
    EXPECT_EQ(old.status, 'd');
    EXPECT_EQ(field_view(old.fac), "VDH");
    ASSERT_EQ(ap_find(r, "BOS  "), AP_FOUND);
    EXPECT_TRUE(ap_last_was_int());
    EXPECT_EQ(field_view(r.fac), "I  ");
    EXPECT_EQ(r.lat, 152750000);
    ix_entry e{};
    std::strcpy(e.key, "BOS");
    ASSERT_EQ(ix_find(&e, ap_index()), 1);
    // intfile.dat had records 0 and 1, so the moved record is number 2 there, and the index entry
    // must follow it.
    EXPECT_EQ(e.recno, INT_RECNO_BASE + 2);
    ap_close();

    ASSERT_EQ(ap_open(AP_MODE_FULL), AP_OPEN_OK);
    ASSERT_EQ(ap_find(r, "BOS  "), AP_FOUND);
    EXPECT_EQ(field_view(r.fac), "I  ");
    // And back again: an intersection becoming a VOR returns to airfile.dat.
    field_set(r.fac, "V T");
    ASSERT_EQ(ap_update(r, true), 0);
    // The way back does not revive the marked record 2; it appends record 4, so airfile.dat grows
    // to five and the pre-filter table gets entry 4.
    EXPECT_EQ(ap_nav_count(), 5);
    ASSERT_EQ(ap_find(r, "BOS  "), AP_FOUND);
    EXPECT_FALSE(ap_last_was_int());
    EXPECT_EQ(field_view(r.fac), "V T");
    EXPECT_TRUE(same_entry(ap_id1()[4], id1_entry_of(r)));
    ASSERT_EQ(ap_read_recno(old, INT_RECNO_BASE + 2), 0);
    EXPECT_EQ(old.status, 'd');
}

TEST_F(NavDbChange, MoveKeepsTheEntryOfAnotherRecordWithTheSameIdentifier) {
    // An index built with equal keys: VOR and airport "BOS". The airport was
    // indexed last, so its entry comes first and is the one a lookup meets.
    // Moving the VOR must not take the airport's entry with it.
    build({version_record(), make_record("BOS", "VDH", 2, 2), make_record("BOS", "A  ", 1, 1)}, {});
    ASSERT_EQ(ap_open(AP_MODE_FULL), AP_OPEN_OK);
    nav_record r;
    // Read by number, because a find for "BOS" would make the airport current instead of the VOR.
    ASSERT_EQ(ap_read_recno(r, 1), 0);
    field_set(r.fac, "I  ");
    ASSERT_EQ(ap_update(r, true), 0);
    ASSERT_EQ(ap_find(r, "BOS  "), AP_FOUND);
    // Still the airport: removing the old entry has to match the record number as well as the key.
    EXPECT_EQ(field_view(r.fac), "A  ");
    ASSERT_EQ(ap_read_recno(r, 1), 0);
    EXPECT_EQ(r.status, 'd');
}

TEST_F(NavDbChange, HundredAndFirstAddition) {
    build_standard();
    ASSERT_EQ(ap_open(AP_MODE_FULL), AP_OPEN_OK);
    std::vector<nav_record> added;
    // The flush argument is false throughout, so it is the count of additions that brings the data
    // to disk before the close.
    for (int i = 0; i < 101; ++i) {
        std::string ident = "A" + std::to_string(i);
        // Alternate files: airports and waypoints.
        nav_record r = make_record(ident, i % 2 ? "W  " : "A  ", 36000 * i, -36000 * i, 0);
        ASSERT_EQ(ap_add(r, false), AP_ADD_OK) << i;
        added.push_back(r);
        if (i == 99) {
            // The 100th addition closed and reopened: everything is on disk.
            EXPECT_EQ(ap_mode(), AP_MODE_FULL);
            // Even numbers are airports, so the first 100 additions put 50 in each file and
            // airfile.dat holds 4 + 50 records.
            EXPECT_EQ(file_size(path("airfile.dat")), (4 + 50) * NAV_RECORD_SIZE);
            EXPECT_EQ(id1_file().size(), 54u);
            EXPECT_EQ(ap_id1().size(), 54u);
        }
    }
    EXPECT_EQ(ap_nav_count(), 4 + 51);
    EXPECT_EQ(ap_int_count(), 2 + 50);
    ap_close();
    auto file = id1_file();
    ASSERT_EQ(file.size(), 55u);
    // Number 100 is the 51st airport. It takes entry 4 + 50 = 54, the last of 55, with latitude
    // 36000 * 100 / 36000 = 100.
    EXPECT_TRUE(same_entry(file[54], id1_entry_of(added[100])));
    EXPECT_EQ(file[54].lat, 100);
    ASSERT_EQ(ap_open(AP_MODE_FULL), AP_OPEN_OK);
    for (const nav_record& a : added) {
        nav_record r;
        ASSERT_EQ(ap_find(r, a.ident), AP_FOUND) << std::string(field_view(a.ident));
        EXPECT_EQ(r.lat, a.lat);
    }
}

TEST_F(NavDbChange, NoAdditionBeyondTheRecordLimit) {
    build_standard();
    // Fill intfile.dat up to one record short of the limit.
    std::string inter = read_file(path("intfile.dat"));
    uint8_t b[INT_RECORD_SIZE];
    int_record small;
    ap_nav_to_int(small, make_record("FILL", "I  ", 0, 0));
    int_record_encode(small, b);
    std::string one(reinterpret_cast<char*>(b), sizeof b);
    // Counting starts at the six records already present and stops at 22999 in all, which leaves
    // room for exactly one addition. The limit covers both files together.
    for (int32_t n = 4 + 2; n < AP_MAX_RECORDS - 1; ++n) inter += one;
    write_file(path("intfile.dat"), inter);

    ASSERT_EQ(ap_open(AP_MODE_FULL), AP_OPEN_OK);
    ASSERT_EQ(ap_add(make_record("LAST", "W  ", 0, 0), false), AP_ADD_OK);
    EXPECT_EQ(ap_nav_count() + ap_int_count(), AP_MAX_RECORDS);
    EXPECT_EQ(ap_add(make_record("OVER", "A  ", 0, 0), false), AP_ADD_FULL);
    EXPECT_NE(ap_last_error().find("23000"), std::string::npos) << ap_last_error();
    EXPECT_EQ(ap_nav_count() + ap_int_count(), AP_MAX_RECORDS);
    nav_record r;
    EXPECT_EQ(ap_find(r, "OVER "), AP_NOT_FOUND);
    // A move between the files would need a new record as well: refused,
    // and the old record stays as it was.
    ASSERT_EQ(ap_find(r, "BOS  "), AP_FOUND);
    field_set(r.fac, "I  ");
    // Although the facility change only touches an existing record, it needs a new one in
    // intfile.dat. The check must come before the old record is marked, or BOS would be lost.
    EXPECT_EQ(ap_update(r, false), AP_ADD_FULL);
    ASSERT_EQ(ap_find(r, "BOS  "), AP_FOUND);
    EXPECT_EQ(field_view(r.fac), "VDH");
    // The last intersection is read by its pointer, which equals the
    // navigation record count.
    ASSERT_EQ(ap_read_ptr(r, ap_int_ptr(ap_int_count() - 1)), 0);
    EXPECT_EQ(field_view(r.ident), "LAST ");
    ap_close();
    EXPECT_EQ(file_size(path("airfile.dat")), 4 * NAV_RECORD_SIZE);
}

// --- failures: returned codes, the reports, the handler ---

using NavDbFailure = NavDbTest;

// Filled by the handler, which receives only a code and so needs a place outside the test to
// record its calls. Tests clear it before they install the handler.
std::vector<int> told;
void tell(int code) {
    told.push_back(code);
}

// Damage the index reports at opening fails the opening: closed, both reports, and the
// handler hears it once.
TEST_F(NavDbFailure, DamagedIndexAtOpeningIsReturnedAndTold) {
    build_standard();
    std::string index = read_file(path("airfile.ixx"));
    index[4] = char(0xd0);  // root `used` 2000, beyond the 1014-byte entry area
    index[5] = char(0x07);
    write_file(path("airfile.ixx"), index);
    told.clear();
    ap_on_failure(tell);
    EXPECT_EQ(ap_open(AP_MODE_FULL), AP_DAMAGED);
    EXPECT_EQ(ap_mode(), AP_CLOSED);
    // The number in the message is the position of the damaged block in the index file; the root
    // is at 0.
    EXPECT_EQ(ap_last_error(), "ERROR WHILE READING FILE - Record Number 0");
    EXPECT_EQ(ap_last_report(), "\n  ERROR WHILE READING FILE - Record Number 0\n");
    EXPECT_EQ(told, std::vector<int>{AP_DAMAGED});
    // Closing after the failed opening has nothing left to do and reports no failure.
    EXPECT_EQ(ap_close(), 0);
}

// Damage a find meets is returned and told, and leaves the database open and the rest of
// the index readable.
TEST_F(NavDbFailure, DamageMetByAFindLeavesTheDatabaseOpen) {
    std::vector<nav_record> navs{version_record()};
    // Enough keys to spread the index over several blocks, so that one can be damaged while others
    // remain readable.
    for (int i = 0; i < 300; ++i) {
        char ident[8];
        std::snprintf(ident, sizeof ident, "K%03d", i);
        navs.push_back(make_record(ident, "A  ", i, i));
    }
    build(navs, {});
    // The leaf the opening walks to stays whole; another block is spoiled.
    ix_desc d;
    ASSERT_EQ(ix_open(path("airfile.ixx").c_str(), &d, 0), 1);
    // path[1] is the block one level below the root on the way the opening took; being above 0, it
    // is not the root.
    const int32_t first_leaf = d.path[1].pos;
    ASSERT_GT(first_leaf, 0);
    ix_discard(&d);
    // Blocks below the root lie 1024 bytes apart, at 1030 and 2054. Whichever of these two the
    // opening reads is left alone and the other is taken.
    const int32_t spoiled = first_leaf == 1030 ? 2054 : 1030;
    std::string index = read_file(path("airfile.ixx"));
    ASSERT_GT(index.size(), std::size_t(spoiled) + 1024);
    // Low byte first, 0x03f7 is 1015, just one more than the entry area of 1014 can hold.
    index[std::size_t(spoiled) + 4] = char(0xf7);  // `used` 1015
    index[std::size_t(spoiled) + 5] = char(0x03);
    write_file(path("airfile.ixx"), index);
    // The file was changed behind the index code, so its block pool must be emptied before the
    // next opening.
    ix_pool_reset();

    told.clear();
    ap_on_failure(tell);
    ASSERT_EQ(ap_open(AP_MODE_FULL), AP_OPEN_OK);
    int damaged = 0;
    nav_record r;
    for (const nav_record& n : navs) {
        const int found = ap_find(r, n.ident);
        EXPECT_TRUE(found == AP_FOUND || found == AP_DAMAGED) << found;
        // Adds 1 for each damaged result, to be matched against the number of handler calls below.
        damaged += found == AP_DAMAGED;
    }
    EXPECT_GT(damaged, 0);
    // One call for each failed find: the handler hears about every failure, not just the first.
    EXPECT_EQ(told, std::vector<int>(std::size_t(damaged), AP_DAMAGED));
    EXPECT_EQ(ap_last_error(),
              "ERROR WHILE READING FILE - Record Number " + std::to_string(spoiled));
    EXPECT_EQ(ap_mode(), AP_MODE_FULL);
    // A find that does not touch the spoiled block must still work after all the failed ones.
    EXPECT_EQ(ap_find(r, "*****"), AP_FOUND);
}

}  // namespace
}  // namespace navdb_test
