// Start-up on the environment a pilot sets: presets over the aircraft file, names that
// give no file, directories named without their trailing '/', and a database that is not
// there. Run in-process; the program's exits throw.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "navdb/index.h"
#include "navdb/navdb.h"
#include "navdb/path.h"
#include "planner/flight/aircraft.h"
#include "planner/routing/airway.h"
#include "planner/screen/window.h"
#include "planner/shell/startup.h"
#include "planner/shell/startup_database.h"
#include "planner/state/route_table.h"
#include "platform/fatal.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/video.h"
#include "tests/common/temp_dir.h"
#include "tests/shell/startup_fixture.h"

namespace {

class StartupEnvironment : public StartupFixture {
  protected:
    StartupEnvironment()
        : StartupFixture({"ALTITUDE", "TAS", "AIRCRAFT", "ROUTE_FILES", "BW", "AIRWAY_FILES",
                          "NAV_FILES", "VARIATION"}) {}
    static std::string sample() { return std::string(ZELM_SAMPLE_DB); }
};

// The aircraft file sets cruise altitude and TAS; ALTITUDE and TAS, when given, are what
// the pilot asked for and override them.
TEST_F(StartupEnvironment, AltitudeAndTasOverrideTheAircraftFile) {
    ::setenv("NAV_FILES", (sample() + "/").c_str(), 1);
    ::setenv("AIRCRAFT", "C172", 1);
    startup("zelm");
    EXPECT_EQ(operating_altitude, 6500);  // the file's reference figures
    EXPECT_FLOAT_EQ(true_airspeed, 118.0f);
    EXPECT_TRUE(startup_refusals().empty());

    SetUp();
    ::setenv("NAV_FILES", (sample() + "/").c_str(), 1);
    ::setenv("AIRCRAFT", "C172", 1);
    ::setenv("ALTITUDE", "8500", 1);
    ::setenv("TAS", "105", 1);
    startup("zelm");
    EXPECT_STREQ(aircraft_name, "C172");
    EXPECT_EQ(operating_altitude, 8500);
    EXPECT_FLOAT_EQ(true_airspeed, 105.0f);
    EXPECT_EQ(screen_row_text(1).substr(41, 9), "Alt  8500");

    // Above the C172's ceiling of 14000 ft: refused, the file's altitude stays.
    SetUp();
    ::setenv("NAV_FILES", (sample() + "/").c_str(), 1);
    ::setenv("AIRCRAFT", "C172", 1);
    ::setenv("ALTITUDE", "17500", 1);
    startup("zelm");
    EXPECT_EQ(operating_altitude, 6500);
    ASSERT_EQ(startup_refusals().size(), 1u);
    EXPECT_EQ(startup_refusals()[0], "ALTITUDE=17500 is above the aircraft's ceiling, 14000 ft");

    // An airspeed the C172 (118 kt) cannot fly: refused, the file's airspeed stays.
    SetUp();
    ::setenv("NAV_FILES", (sample() + "/").c_str(), 1);
    ::setenv("AIRCRAFT", "C172", 1);
    ::setenv("TAS", "1400", 1);
    startup("zelm");
    EXPECT_FLOAT_EQ(true_airspeed, 118.0f);
    ASSERT_EQ(startup_refusals().size(), 1u);
    EXPECT_EQ(startup_refusals()[0], "TAS=1400 is above the aircraft's plausible 177 kt");

    // VARIATION=model takes the model's variation for today; anything else is said.
    SetUp();
    ::setenv("NAV_FILES", (sample() + "/").c_str(), 1);
    ::setenv("VARIATION", "model", 1);
    startup("zelm");
    EXPECT_GE(flight_params.model_variation_year, 2025.0);
    EXPECT_TRUE(startup_refusals().empty());
    SetUp();
    ::setenv("NAV_FILES", (sample() + "/").c_str(), 1);
    ::setenv("VARIATION", "wmm", 1);
    startup("zelm");
    EXPECT_EQ(flight_params.model_variation_year, 0.0);
    ASSERT_EQ(startup_refusals().size(), 1u);
    EXPECT_EQ(startup_refusals()[0], "VARIATION=wmm: only \"model\" is known");
}

// A mistyped aircraft name is said, and the built-in aircraft is flown under no name.
TEST_F(StartupEnvironment, AircraftWithoutFileIsRefused) {
    ::setenv("NAV_FILES", (sample() + "/").c_str(), 1);
    ::setenv("AIRCRAFT", "C127", 1);
    startup("zelm");
    ASSERT_EQ(startup_refusals().size(), 1u);
    EXPECT_EQ(startup_refusals()[0], "AIRCRAFT=C127: no file C127.dat, built-in used");
    EXPECT_STREQ(aircraft_name, "");
    EXPECT_STREQ(aircraft.description, "Cessna C340A (default)");
    EXPECT_EQ(screen_row_text(1).substr(28, 10), "A/C <NONE>");

    // The longest name the field keeps still leaves room for the box's prompt.
    SetUp();
    ::setenv("NAV_FILES", (sample() + "/").c_str(), 1);
    ::setenv("AIRCRAFT", "NOSUCHPLANE", 1);
    startup("zelm");
    ASSERT_EQ(startup_refusals().size(), 1u);
    EXPECT_EQ(startup_refusals()[0], "AIRCRAFT=NOSUCHPLA: no file NOSUCHPLA.dat, built-in used");
    EXPECT_LE(startup_refusals()[0].size() + std::strlen(" <Ctl-Z to continue>"), 78u);
}

// A directory named without its trailing '/' is that directory, not a prefix glued to
// the file names; a prefix that is no directory stays as it is.
TEST_F(StartupEnvironment, DirectoriesWithOrWithoutTheirSlash) {
    test_common::temp_dir routes("routes");
    ::setenv("NAV_FILES", sample().c_str(), 1);
    ::setenv("AIRWAY_FILES", sample().c_str(), 1);
    ::setenv("ROUTE_FILES", routes.path().c_str(), 1);
    ::setenv("AIRCRAFT", "C172", 1);
    startup("zelm");
    EXPECT_EQ(nav_files_dir(), sample() + "/");  // the database library adds it
    EXPECT_EQ(std::string(std::getenv("AIRWAY_FILES")), sample() + "/");
    EXPECT_EQ(std::string(route_dir), routes.path() + "/");
    EXPECT_STREQ(aircraft_name, "C172");  // found in the directory
    EXPECT_EQ(operating_altitude, 6500);
    // The database and the airways open from it; the planner gets to its key loop.
    EXPECT_NO_THROW(startup_database());
    EXPECT_TRUE(data_version_ok());

    SetUp();
    ::setenv("ROUTE_FILES", (routes.path() + "/trip-").c_str(), 1);
    read_environment();
    EXPECT_EQ(std::string(route_dir), routes.path() + "/trip-");
}

// A database that is not there ends the program with a failure status and the name of
// the file that is missing, not as a version mismatch.
TEST_F(StartupEnvironment, MissingDatabaseNamesTheFileAndFails) {
    test_common::temp_dir empty("nodb");
    ::setenv("NAV_FILES", (empty.path() + "/").c_str(), 1);
    testing::internal::CaptureStdout();
    int status = -1;
    try {
        startup("zelm");
        startup_open_database();
    } catch (const program_exit& e) {
        status = e.status;
    }
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("airfile.dat"), std::string::npos) << out;
    EXPECT_EQ(out.find("FILE VERSIONS DO NOT MATCH"), std::string::npos) << out;
}

// A damaged index ends the start-up with the index's report and status 1, byte for byte.
TEST_F(StartupEnvironment, DamagedIndexEndsWithTheReport) {
    test_common::temp_dir db("damaged");
    std::filesystem::copy(ZELM_SAMPLE_DB, db.path(), std::filesystem::copy_options::recursive);
    std::filesystem::resize_file(db.path() + "/airfile.ixx", 700);  // the header cut short
    ::setenv("NAV_FILES", (db.path() + "/").c_str(), 1);
    testing::internal::CaptureStdout();
    int status = -1;
    try {
        startup("zelm");
        startup_open_database();
    } catch (const program_exit& e) {
        status = e.status;
    }
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out, "\n  ERROR WHILE READING FILE - Record Number 0\n");
}

}  // namespace
