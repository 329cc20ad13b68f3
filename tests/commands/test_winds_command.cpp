// Winds entry on the sample database: the four modes, the rejected answers, and the
// winds of a forecast bulletin given to each waypoint from its nearest station.
#include <gtest/gtest.h>

#include <string>

#include "planner/commands/route_entry_commands.h"
#include "planner/commands/winds_command.h"
#include "planner/flight/winds_bulletin.h"
#include "planner/shell/main_loop.h"
#include "tests/common/run_command.h"
#include "tests/common/temp_dir.h"
#include "tests/route/entry_fixture.h"

namespace {

class WindsCommandTest : public EntryTest {
  protected:
    void SetUp() override {
        EntryTest::SetUp();
        operating_altitude = 6500;
        lines({"KSFO", "SFO", "KSNS", ""});
        test_common::enter_route();
        route_remove_computed();
        ASSERT_EQ(route_count, 3);
    }
    // Runs Alt-W with the key and the answers, each ended by Enter.
    void winds(uint16_t key, std::initializer_list<const char*> answers) {
        key_script({key});
        for (const char* a : answers) line(a);
        command_run(cmd_winds);
        route_remove_computed();
    }
    static std::pair<int, int> wind(int i) {
        return {route_wpt[i].wind_dir, route_wpt[i].wind_speed};
    }
    using w = std::pair<int, int>;
};

TEST_F(WindsCommandTest, AllWaypointsTakeTheirCodes) {
    winds('a', {"2715", "7715", "9900"});
    EXPECT_EQ(wind(0), w(270, 15));
    EXPECT_EQ(wind(1), w(270, 115));
    EXPECT_EQ(wind(2), w(0, 0));  // calm is a wind, not "no wind"
}

TEST_F(WindsCommandTest, UnenteredAsksOnlyWaypointsWithoutAWind) {
    winds('a', {"0000", "", ""});  // an empty answer keeps "no wind"
    EXPECT_EQ(wind(0), w(0, 0));
    EXPECT_EQ(wind(1), w(-1, -1));
    winds('u', {"1810", "2020"});  // waypoints 2 and 3 only
    EXPECT_EQ(wind(0), w(0, 0));
    EXPECT_EQ(wind(1), w(180, 10));
    EXPECT_EQ(wind(2), w(200, 20));
}

TEST_F(WindsCommandTest, DefaultGoesToEveryWaypoint) {
    winds('d', {"3620"});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(wind(i), w(360, 20)) << i;
}

TEST_F(WindsCommandTest, RejectedAnswersAreAskedAgain) {
    struct {
        std::initializer_list<const char*> answers;
        const char* message;
    } cases[] = {
        {{"0"}, "Waypoint out of range"},     {{"4"}, "Waypoint out of range"},
        {{"x"}, "Missing or illegal number"}, {{"2", "271"}, "All four characters required."},
        {{"2", "x715"}, "Illegal character"},
    };
    for (const auto& c : cases) {
        key_script({'2'});  // any other key: by number
        for (const char* a : c.answers) line(a);
        EXPECT_EQ(box_after(cmd_winds), c.message);
        fresh_screen();
        EXPECT_EQ(wind(1), w(-1, -1));
    }
    // After a refusal the question stands again and takes a good answer.
    key_script({'2'});
    line("2");
    line("27");
    key_script({KEY_CTRL_Z});
    lines({"2715", ""});
    command_run(cmd_winds);
    route_remove_computed();
    EXPECT_EQ(wind(1), w(270, 15));
}

TEST_F(WindsCommandTest, TheQuestionNamesTheWaypointAndItsForecastStation) {
    key_script({'a'});
    EXPECT_THROW(command_run(cmd_winds), key_script_exhausted);
    EXPECT_TRUE(shows("Wpt 1 KSFO")) << screen();
    EXPECT_TRUE(shows("(SFO ) Now using <Unentered>")) << screen();
    EXPECT_TRUE(shows("New wind at")) << screen();
}

const char* const FORECAST =
    "VALID 241800Z   FOR USE 1400-2100Z. TEMPS NEG ABV 24000\n"
    "FT  3000    6000    9000   12000\n"
    "SFO 2713 2720+09 3620+03 2727-03\n"
    "FAT 0510 0920+10 1030+05\n";

TEST_F(WindsCommandTest, BulletinWindsFromTheNearestStationAtEachAltitude) {
    winds_bulletin b;
    ASSERT_EQ(WB_OK, winds_bulletin_decode(FORECAST, b));
    route_wpt[0].altitude = 3000;
    route_wpt[1].altitude = 7500;
    route_wpt[2].altitude = 6000;
    EXPECT_EQ(winds_apply_bulletin(route_table, winds_forecast, b), 3);
    EXPECT_EQ(wind(0), w(270, 13));
    EXPECT_EQ(wind(1), w(315, 14));  // halfway between 270/20 and 360/20
    EXPECT_EQ(wind(2), w(270, 20));  // SFO is nearer Salinas than Fresno

    // Without SFO in the bulletin Salinas takes Fresno's; San Francisco lies outside
    // Fresno's square and keeps the wind it had.
    ASSERT_EQ(WB_OK, winds_bulletin_decode("FT  3000    6000\nFAT 0510 0920+10\n", b));
    EXPECT_EQ(winds_apply_bulletin(route_table, winds_forecast, b), 1);
    EXPECT_EQ(wind(0), w(270, 13));
    EXPECT_EQ(wind(2), w(90, 20));
}

TEST_F(WindsCommandTest, ForecastFileCommandShowsTheValidTimeAndReportsBadRows) {
    test_common::temp_dir dir("winds_cmd");
    std::string prefix = dir.path() + "/";
    route_dir = prefix.c_str();
    test_common::write_file(dir.file("WINDS.TXT"),
                            std::string(FORECAST) + "SAC 27x3\nRBL 2713 1\n");
    line("");  // the default name
    EXPECT_EQ(box_after(cmd_fd_winds), "Forecast line 5 skipped: bad group \"27x3\" (1 more)");
    fresh_screen();
    line("");
    key_script({KEY_CTRL_Z});
    EXPECT_THROW(command_run(cmd_fd_winds), key_script_exhausted);  // waits on the summary
    EXPECT_TRUE(shows("Forecast valid 241800Z for use 1400-2100Z")) << screen();
    EXPECT_TRUE(shows("Winds given to 3 of 3 waypoints")) << screen();
    fresh_screen();
    route_wpt[0].wind_dir = route_wpt[0].wind_speed = -1;

    test_common::write_file(dir.file("NOFT.TXT"), "VALID 241800Z\nSFO 2713\n");
    struct {
        const char* name;
        std::string message;
    } cases[] = {
        {"noft", "No FT line: not a winds aloft forecast"},
        {"none", "Unable to read none: No such file or directory"},
    };
    for (const auto& c : cases) {
        line(c.name);
        EXPECT_EQ(box_after(cmd_fd_winds), c.message) << c.name;
        fresh_screen();
        EXPECT_EQ(wind(0), w(-1, -1)) << c.name;
    }
}

}  // namespace
