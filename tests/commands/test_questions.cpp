// The flight parameter questions of Alt-A and Alt-T, driven by scripted keys.
#include <gtest/gtest.h>

#include "formats/config.h"
#include "planner/commands/questions.h"
#include "planner/flight/aircraft.h"
#include "planner/screen/status.h"
#include "planner/screen/window.h"
#include "planner/shell/main_loop.h"
#include "planner/shell/planner_reset.h"
#include "planner/shell/startup.h"
#include "planner/state/route_table.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/video.h"

namespace {

class QuestionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        clean();
        // Reference altitude 6000 ft, cruise TAS 180 kt, flown at 8000 ft.
        aircraft.cruise_altitude = 6000;
        aircraft.cruise_tas = 180;
        operating_altitude = 8000;
        cruise_fuel_burn = 10;
    }
    void TearDown() override { clean(); }
    static void clean() { planner_reset(); }
    static std::string row(int r) { return screen_text(0, r, SCREEN_COLS); }
    // Runs `question` until the script runs out while its window is open.
    template <class F>
    static void run_open(F question) {
        EXPECT_THROW(question(), key_script_exhausted);
    }
};

TEST_F(QuestionsTest, TasSuggestionIsStoredAndEnterKeepsIt) {
    run_open([] { ask_tas(0); });
    EXPECT_NEAR(true_airspeed, 183.8f, 1e-4);
    // The window at screen column 20, row 10; the question on its first line.
    EXPECT_EQ(row(10).substr(20, 25), "True airspeed(TAS)<184>? ");
    win_reset();

    key_script({KEY_ENTER});
    ask_tas(0);
    EXPECT_NEAR(true_airspeed, 183.8f, 1e-4);
    EXPECT_EQ(win_top(), nullptr);
}

// A refused answer says why in an error box (closed with Ctrl-Z) and the question is
// asked again; here the second answer is Enter alone, which keeps the value.
TEST_F(QuestionsTest, AnswersTakenOverOrRefused) {
    struct {
        const char* typed;
        bool refused;
        float tas;
    } cases[] = {
        {"150", false, 150.0f},
        {"97.5", false, 97.5f},
        {"", false, 183.8f},
        {"abc", true, 183.8f},
        {"nan", true, 183.8f},
        {"-5", true, 183.8f},
        {"0", true, 183.8f},
        {"1e3", true, 183.8f},
        {"95kt", true, 183.8f},
        // Half again the aircraft's 180 kt cruise is the most taken.
        {"270", false, 270.0f},
        {"400", true, 183.8f},
        {"1400", true, 183.8f},
    };
    for (const auto& c : cases) {
        unsigned bells = video_bell_count();
        key_script_text(c.typed);
        key_script({KEY_ENTER});
        if (c.refused) key_script({KEY_CTRL_Z, KEY_ENTER});
        ask_tas(0);
        EXPECT_EQ(key_script_left(), 0u) << c.typed;
        EXPECT_NEAR(true_airspeed, c.tas, 1e-4) << c.typed;
        EXPECT_EQ(video_bell_count() - bells, c.refused ? 1u : 0u) << c.typed;
    }
    key_script({KEY_ESC});
    ask_tas(0);
    EXPECT_NEAR(true_airspeed, 183.8f, 1e-4);
    EXPECT_EQ(key_script_left(), 0u);

    // The fuel burn likewise: a negative burn would give negative fuel.
    for (const char* typed : {"-12", "0", "1e1", "x"}) {
        key_script_text(typed);
        key_script({KEY_ENTER, KEY_CTRL_Z, KEY_ENTER});
        ask_fuel_burn(0);
        EXPECT_FLOAT_EQ(cruise_fuel_burn, 10.0f) << typed;
        EXPECT_EQ(key_script_left(), 0u) << typed;
    }
    key_script_text("8.4");
    key_script({KEY_ENTER});
    ask_fuel_burn(0);
    EXPECT_FLOAT_EQ(cruise_fuel_burn, 8.4f);
    // A burn beyond three times the aircraft's own is a slip of the keys, not a plan.
    ASSERT_LT(aircraft_max_burn(aircraft), 9500.0f);
    key_script_text("9500");
    key_script({KEY_ENTER, KEY_CTRL_Z, KEY_ENTER});
    ask_fuel_burn(0);
    EXPECT_FLOAT_EQ(cruise_fuel_burn, 8.4f);
    EXPECT_EQ(key_script_left(), 0u);
}

TEST_F(QuestionsTest, AltitudeGoesToCruiseAndClimbWaypointsOnly) {
    const char marks[] = {'H', 'D', 'C', 'D', 'H'};
    for (int i = 0; i < 5; ++i) {
        route_open_slot(i - 1);
        route_wpt[i].alt_mark = marks[i];
        route_wpt[i].altitude = 13;
    }
    run_open([] { ask_altitude(nullptr); });
    EXPECT_EQ(row(10).substr(20, 27), "Operating altitude<8000>?  ");
    win_reset();

    key_script_text("9500");
    key_script({KEY_ENTER});
    ask_altitude(nullptr);
    EXPECT_EQ(operating_altitude, 9500);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(route_wpt[i].altitude, marks[i] == 'H' ? 13 : 9500) << i;

    // A preset asks nothing.
    const uint16_t preset = 4500;
    ask_altitude(&preset);
    EXPECT_EQ(operating_altitude, 4500);
    EXPECT_EQ(route_wpt[2].altitude, 4500);
    EXPECT_EQ(route_wpt[4].altitude, 13);
    EXPECT_EQ(win_top(), nullptr);
}

// An altitude is whole feet up to the aircraft's ceiling (29800 ft for the built-in
// aircraft); anything else is refused with a message, and the value stays.
TEST_F(QuestionsTest, AltitudeIsWholeFeetUpToTheCeiling) {
    struct {
        const char* typed;
        bool refused;
        uint16_t altitude;
    } cases[] = {
        {"9500", false, 9500}, {" 4500 ", false, 4500}, {"29800", false, 29800},
        {"0", false, 0},       {"29801", true, 8000},   {"70000", true, 8000},
        {"-500", true, 8000},  {"abc", true, 8000},     {"12x4", true, 8000},
        {"12.5", true, 8000},  {"1e4", true, 8000},
    };
    for (const auto& c : cases) {
        operating_altitude = 8000;
        key_script_text(c.typed);
        key_script({KEY_ENTER});
        if (c.refused) key_script({KEY_CTRL_Z, KEY_ENTER});
        ask_altitude(nullptr);
        EXPECT_EQ(key_script_left(), 0u) << c.typed;
        EXPECT_EQ(operating_altitude, c.altitude) << c.typed;
    }
    // The box says why, with the aircraft's limit.
    operating_altitude = 8000;
    key_script_text("31000");
    key_script({KEY_ENTER});
    EXPECT_THROW(ask_altitude(nullptr), key_script_exhausted);
    EXPECT_NE(screen_text(0, 23, SCREEN_COLS).find("Altitude is whole feet, 0 to 29800"),
              std::string::npos);

    // An aircraft file without a ceiling allows what the 16-bit altitude holds.
    clean();
    aircraft.ceiling = 0;
    key_script_text("65535");
    key_script({KEY_ENTER});
    ask_altitude(nullptr);
    EXPECT_EQ(operating_altitude, 65535);
}

TEST_F(QuestionsTest, AltAAsksAllThreeInARow) {
    key_script_text("9500");
    key_script({KEY_ENTER, KEY_ENTER});
    key_script_text("12");
    key_script({KEY_ENTER});
    command_run(cmd_flight_parameters);
    EXPECT_EQ(key_script_left(), 0u);
    EXPECT_EQ(operating_altitude, 9500);
    EXPECT_NEAR(true_airspeed, 180.0f + 3.5f * 1.9f, 1e-4);  // the suggestion at 9500 ft
    EXPECT_FLOAT_EQ(cruise_fuel_burn, 12.0f);

    // Alt-T alone asks only the TAS.
    key_script_text("140");
    key_script({KEY_ENTER});
    command_run(cmd_set_tas);
    EXPECT_FLOAT_EQ(true_airspeed, 140.0f);
    EXPECT_FLOAT_EQ(cruise_fuel_burn, 12.0f);
}

}  // namespace
