// rnavfind run as a program on a small database built through the library: the lines
// of its ".RNV" files and its answers on the terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "navdb/index.h"
#include "navdb/navdb.h"
#include "navdb/path.h"
#include "navdb/record.h"
#include "tests/common/small_database.h"
#include "tests/utilities/program_run.h"

namespace {

constexpr int32_t FIX_LAT = 40 * COORD_PER_DEGREE;   // 40N
constexpr int32_t FIX_LON = 100 * COORD_PER_DEGREE;  // 100W
constexpr int32_t MAS_PER_NM = 60000;

using program_run::file_exists;
using program_run::read_file;

nav_record make(const char* ident, const char* fac, int16_t freq, int32_t lat, int32_t lon,
                int8_t var) {
    nav_record r = nav_record_blank();
    field_set(r.ident, ident);
    field_set(r.fac, fac);
    field_set(r.name, std::string("TEST ") + ident);
    r.freq = freq;
    r.lat = lat;
    r.lon = lon;
    r.var = var;
    r.flags = NAV_FLAG_NFDC;
    return r;
}

// A station `nm` nautical miles due south of the fix, so that the distance is exact and
// the true radial to the fix is 0.
nav_record south_of_fix(const char* ident, const char* fac, int16_t freq, double nm, int8_t var) {
    return make(ident, fac, freq, FIX_LAT - static_cast<int32_t>(nm * MAS_PER_NM), FIX_LON, var);
}

// An empty database in a directory of the test's own, open for additions.
class RnavfindTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test_common::write_empty_database(dir_.path()));
        ix_pool_reset();
        setenv("NAV_FILES", nav_files().c_str(), 1);
        ap_reset();
        ASSERT_EQ(ap_open(AP_MODE_FULL), AP_OPEN_OK) << ap_last_error();
    }

    void TearDown() override { ap_reset(); }

    std::string nav_files() const { return dir_.path() + "/"; }

    void add(const nav_record& r) { ASSERT_EQ(ap_add(r, false), AP_ADD_OK); }

    // Closes the database and runs rnavfind in the test directory with the typed lines;
    // gives what it showed.
    std::string run(const std::string& input) {
        ap_close();
        const program_run::result r =
            program_run::run("rnavfind", dir_.path(), {}, input, nav_files());
        status_ = r.status;
        EXPECT_EQ(r.err, "");
        return r.out;
    }

    std::string rnv(const std::string& name) { return read_file(dir_.file(name + ".RNV")); }

    program_run::temp_dir dir_;
    int status_ = -1;
};

TEST_F(RnavfindTest, ListsReferencesInFileOrder) {
    add(make("FIX", "I  ", 0, FIX_LAT, FIX_LON, 0));
    add(south_of_fix("ABCDE", "VTH", 11290, 12.34, 10));  // VORTAC, one decimal
    add(south_of_fix("XYZ", "VDL", 11350, 150.0, -5));    // VOR/DME, whole miles
    add(south_of_fix("NODME", "V H", 11000, 20.0, 0));    // no DME
    add(south_of_fix("TAC", "VTT", 11510, 99.49, 0));     // just below the decimal limit
    add(south_of_fix("HUND", "VDU", 11520, 99.5, 0));     // first whole-mile distance
    add(south_of_fix("NEAR", "VDH", 11530, 199.4, 3));    // last one listed
    add(south_of_fix("FAR", "VDH", 11540, 199.5, 0));     // out of reach
    add(south_of_fix("FIX", "VTH", 11550, 30.0, 0));      // the fix's own identifier
    add(south_of_fix("NDB", "NDH", 350, 10.0, 0));        // not a VOR
    add(south_of_fix("APT", "A  ", 0, 5.0, 0));
    nav_record gone = south_of_fix("GONE", "VDH", 11560, 40.0, 0);
    gone.status = 'd';
    add(gone);
    // East of the fix on its parallel: a westbound radial, on the great circle a little
    // north of 270 true, 263.3 magnetic.
    add(make("EAST", "VTL", 11600, FIX_LAT, FIX_LON - 60 * MAS_PER_NM, -7));

    const std::string shown = run("FIX\n\n");
    EXPECT_EQ(status_, 0);
    EXPECT_EQ(shown, "\nID to find RNAV for? ID = FIX  \nID to find RNAV for? ");
    EXPECT_EQ(rnv("FIX"),
              "\nABC 112.90  10.0 12.3"
              "\nXYZ 113.50 355.0  150"
              "\nTAC 115.10   0.0 99.5"
              "\nHUN 115.20   0.0  100"
              "\nNEA 115.30   3.0  199"
              "\nEAS 116.00 263.3 46.0");
}

TEST_F(RnavfindTest, UnknownAndDeletedFixesLeaveEmptyFiles) {
    add(south_of_fix("ABC", "VTH", 11290, 10.0, 0));
    nav_record dead = make("DEAD", "W  ", 0, FIX_LAT, FIX_LON, 0);
    dead.status = 'd';
    add(dead);
    add(make("LIVE", "A  ", 0, FIX_LAT, FIX_LON, 0));

    program_run::write_file(dir_.file("NOPE.RNV"), "old contents");
    const std::string shown = run("NOPE\nDEAD\n  live\n");
    EXPECT_EQ(status_, 0);
    EXPECT_EQ(shown,
              "\nID to find RNAV for? ID = NOPE Can't find that one!"
              "\nID to find RNAV for? ID = DEAD That one has been deleted!"
              "\nID to find RNAV for? ID = LIVE "
              "\nID to find RNAV for? ");
    EXPECT_EQ(rnv("NOPE"), "");
    EXPECT_EQ(rnv("DEAD"), "");
    // The file is named after the line as typed; the lookup uses the normalised form.
    EXPECT_EQ(rnv("  live"), "\nABC 112.90   0.0 10.0");
}

TEST_F(RnavfindTest, LineNamingAnotherDirectoryIsRefused) {
    add(make("FIX", "I  ", 0, FIX_LAT, FIX_LON, 0));
    mkdir(dir_.file("sub").c_str(), 0700);
    const std::string shown = run("sub/FIX\nFIX\n");
    EXPECT_EQ(status_, 0);
    EXPECT_EQ(shown,
              "\nID to find RNAV for? ID = SUB/F\nCan't create sub/FIX.RNV"
              "\nID to find RNAV for? ID = FIX  "
              "\nID to find RNAV for? ");
    EXPECT_FALSE(file_exists(dir_.file("sub/FIX.RNV")));
    EXPECT_TRUE(file_exists(dir_.file("FIX.RNV")));
}

TEST(Rnavfind, MissingDatabaseStopsWithAMessage) {
    program_run::temp_dir dir;
    const program_run::result r =
        program_run::run("rnavfind", dir.path(), {}, "FIX\n", dir.path() + "/");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("airfile"), std::string::npos) << r.err;
}

}  // namespace
