// Aircraft file reader and the built-in default.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "planner/commands/aircraft_command.h"
#include "planner/flight/aircraft.h"
#include "planner/flight/navlog.h"
#include "planner/screen/window.h"
#include "planner/shell/main_loop.h"
#include "planner/shell/startup.h"
#include "planner/state/route_table.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/video.h"
#include "tests/common/temp_dir.h"

namespace {

// Checks how the aircraft file named by aircraft_name is read from the NAV_FILES directory into
// the global aircraft record and flight parameters, and how the command that asks for a name does
// the same from scripted keys. The globals are shared, so they are put back around each test.
// write() both creates a file and selects it, so a load can follow directly. The command's fixture
// adds window, key and screen resets inside the base set-up and tear-down.
class AircraftTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("NAV_FILES", (dir_ + "/").c_str(), 1);
        aircraft_reset();
        aircraft_name[0] = '\0';
        // These values differ from those in the test files, so an assertion can tell a loaded
        // figure from an untouched one.
        operating_altitude = 4500;
        true_airspeed = 110.0f;
        cruise_fuel_burn = 0.0f;
    }
    void TearDown() override {
        unsetenv("NAV_FILES");
        aircraft_name[0] = '\0';
        aircraft_reset();
    }
    void write(const std::string& name, const std::string& contents) {
        // The temporary stream closes at the end of this statement, so the contents are on disk
        // before a load opens the file.
        std::ofstream(dir_ + "/" + name) << contents;
        // The name is kept without its extension: "C172.dat" selects "C172".
        std::strcpy(aircraft_name, name.substr(0, name.find('.')).c_str());
    }
    test_common::temp_dir tmp_{"aircraft"};
    // Must stay below tmp_, since members are initialised in the order they are declared.
    const std::string dir_ = tmp_.path();
};

TEST_F(AircraftTest, NoNameGivesTheDefault) {
    // 1 means the built-in aircraft was used, 0 that a file was read.
    EXPECT_EQ(aircraft_load(), 1);
    EXPECT_STREQ(aircraft.description, "Cessna C340A (default)");
    EXPECT_FLOAT_EQ(aircraft.climb_time, 22);
    EXPECT_FLOAT_EQ(aircraft.cost_per_hour, 250);
    EXPECT_FLOAT_EQ(cruise_fuel_burn, 200);
    EXPECT_EQ(operating_altitude, 4500);  // the default leaves altitude and TAS alone
    EXPECT_FLOAT_EQ(true_airspeed, 110);
}

TEST_F(AircraftTest, FileSetsTheRecordAndTheFlightParameters) {
    // The figures are taken by line position, and text after a number, as in "22 ; minutes to
    // altitude", is ignored.
    write("C172.dat",
          "Cessna 172N Skyhawk\n"
          "3.5\n"
          "22 ; minutes to altitude\n"
          "3\n"
          "18\n"
          "8000\n"
          "9500\n"
          "150\n"
          "8.5;gallons\n"
          "40\n"
          "120\n"
          "0\n");
    EXPECT_EQ(aircraft_load(), 0);
    EXPECT_STREQ(aircraft.description, "Cessna 172N Skyhawk");
    EXPECT_FLOAT_EQ(aircraft.runup_fuel, 3.5f);
    EXPECT_FLOAT_EQ(aircraft.climb_time, 22);
    EXPECT_FLOAT_EQ(aircraft.climb_altitude, 8000);
    EXPECT_FLOAT_EQ(aircraft.fuel_burn, 8.5f);
    EXPECT_FLOAT_EQ(aircraft.cost_per_hour, 120);
    EXPECT_EQ(aircraft.fuel_display_flag, 0);
    EXPECT_EQ(operating_altitude, 9500);
    EXPECT_FLOAT_EQ(true_airspeed, 150);
    // One line of the file feeds both the aircraft's fuel burn and the cruise fuel burn of the
    // flight.
    EXPECT_FLOAT_EQ(cruise_fuel_burn, 8.5f);
}

TEST_F(AircraftTest, MissingFileFallsBackToTheDefault) {
    std::strcpy(aircraft_name, "NOSUCH");
    // The reader's result has the opposite sense to the loader's: here 0 means no file was read.
    EXPECT_EQ(aircraft_read_file(), 0);
    EXPECT_EQ(aircraft_load(), 1);
    EXPECT_STREQ(aircraft.description, "Cessna C340A (default)");
}

TEST_F(AircraftTest, DamagedFilesReadAsZeroWithoutShiftingLines) {
    // A description longer than 58 characters, DOS line ends, a line without a number
    // and a file that ends early.
    write("LONG.dat", std::string(70, 'D') +
                          "\r\n"
                          "12\r\n"
                          "fast\r\n"
                          "7\r\n");
    EXPECT_EQ(aircraft_load(), 0);
    // 57 of the 70 characters are kept. The other 13 must be skipped with their line, or they
    // would be taken for the run-up fuel and push 12 down a line.
    EXPECT_EQ(std::string(aircraft.description), std::string(57, 'D'));
    EXPECT_FLOAT_EQ(aircraft.runup_fuel, 12);
    // "fast" gives 0 but still uses up its line, so 7 lands in the climb fuel.
    EXPECT_FLOAT_EQ(aircraft.climb_time, 0);
    EXPECT_FLOAT_EQ(aircraft.climb_fuel, 7);
    EXPECT_FLOAT_EQ(aircraft.cruise_tas, 0);
    // Lines past the end of the file overwrite with zero; the 4500 from SetUp does not survive.
    EXPECT_EQ(operating_altitude, 0);

    write("SHORT.dat", "Piper\r\n1\n");
    EXPECT_EQ(aircraft_load(), 0);
    EXPECT_STREQ(aircraft.description, "Piper");
}

}  // namespace

// The "Aircraft file" command, driven by scripted keys.
namespace {

class ChooseAircraftTest : public AircraftTest {
  protected:
    void SetUp() override {
        AircraftTest::SetUp();
        win_reset();
        key_script_reset();
        video_reset();
    }
    void TearDown() override {
        win_reset();
        key_script_reset();
        AircraftTest::TearDown();
    }
};

TEST_F(ChooseAircraftTest, LoadsTheTypedNameInUpperCase) {
    write("PA28.dat", "Piper Cherokee\n2\n10\n2\n12\n6000\n6000\n115\n9\n48\n110\n0\n");
    // write() has already selected PA28, so the name is cleared to prove that it comes from the
    // typed keys.
    aircraft_name[0] = '\0';
    key_script_text("pa28");
    key_script({KEY_ENTER});
    command_run(cmd_aircraft_file);
    EXPECT_EQ(key_script_left(), 0u);
    EXPECT_STREQ(aircraft_name, "PA28");
    EXPECT_STREQ(aircraft.description, "Piper Cherokee");
    EXPECT_FLOAT_EQ(true_airspeed, 115);
    EXPECT_EQ(win_top(), nullptr);
}

TEST_F(ChooseAircraftTest, UnknownNameKeepsThePreviousAircraft) {
    write("PA28.dat", "Piper Cherokee\n2\n10\n2\n12\n6000\n6000\n115\n9\n48\n110\n0\n");
    // Loaded first so that the aircraft to be kept is the Cherokee and not the default.
    ASSERT_EQ(aircraft_load(), 0);
    unsigned bells = video_bell_count();
    key_script_text("nosuch");
    key_script({KEY_ENTER, 'x', KEY_ESC});  // the error box swallows 'x', Esc closes it
    key_script_text("../PA28");
    key_script({KEY_ENTER, KEY_CTRL_Z, KEY_ENTER});
    command_run(cmd_aircraft_file);
    EXPECT_EQ(key_script_left(), 0u);
    EXPECT_EQ(video_bell_count(), bells + 2);
    EXPECT_STREQ(aircraft_name, "PA28");
    EXPECT_STREQ(aircraft.description, "Piper Cherokee");
}

TEST_F(ChooseAircraftTest, ANewAircraftRecomputesTheRoute) {
    write("PA28.dat", "Piper Cherokee\n2\n10\n2\n12\n6000\n6000\n115\n9\n48\n110\n0\n");
    // The route is global and the fixture does not reset it, so this test clears it before and
    // after.
    route_reset();
    for (int i = 0; i < 2; ++i) {
        // The slot is opened after the last point; for an empty route that index is -1.
        ASSERT_EQ(route_open_slot(route_count - 1), 0);
        waypoint& w = route_wpt[route_count - 1];
        std::memcpy(w.ident, i ? "BBB" : "AAA", 3);
        // Neither point is an airport, so the leg is flown at cruise TAS and not at climb TAS.
        w.fac[0] = 'V';
        w.lon = -i * 60 * 60000;  // 60 nm apart on the equator
    }
    // Gives the log a known state at the 110 kt from SetUp, so the 115 below can only come from
    // the command's own recalculation.
    navlog_calculate(route_table, flight_params, aircraft, winds_forecast);
    ASSERT_FLOAT_EQ(route_wpt[0].tas, 110);

    key_script_text("pa28");
    key_script({KEY_ENTER});
    command_run(cmd_aircraft_file);
    EXPECT_FLOAT_EQ(route_wpt[0].tas, 115);  // flown with the Cherokee's cruise TAS
    route_reset();
}

}  // namespace
