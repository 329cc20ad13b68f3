// The configuration editor driven by scripted keys.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "formats/config.h"
#include "planner/commands/config_command.h"
#include "planner/commands/config_editor.h"
#include "planner/flight/navlog.h"
#include "planner/screen/window.h"
#include "planner/shell/main_loop.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/video.h"
#include "tests/screen/test_input_fixture.h"

namespace {

class ConfigEditorTest : public HeadlessScreen {
  protected:
    void SetUp() override {
        HeadlessScreen::SetUp();
        config_reset();
    }
    void TearDown() override {
        HeadlessScreen::TearDown();
        config_reset();
    }
    // Runs the editor on `keys` after moving down `downs` parameters; the script must end
    // with the editor closed.
    static void edit(int downs, const std::string& typed, std::vector<uint16_t> tail) {
        for (int k = 0; k < downs; ++k) key_script({KEY_DOWN});
        key_script_text(typed);
        for (uint16_t key : tail) key_script({key});
        command_run(cmd_config_edit);
        EXPECT_EQ(key_script_left(), 0u);
    }
};

constexpr int WIND_SPEED = 25;
constexpr int PAGE = 26;

TEST_F(ConfigEditorTest, IntegerFields) {
    struct int_case {
        const char* typed;
        int16_t stored;
    };
    const int_case cases[] = {
        {"-12", -12}, {"x5", 0}, {"42ab", 42}, {"+7", 7}, {"99999", 32767}, {"-9999", -9999},
    };
    for (const int_case& c : cases) {
        SCOPED_TRACE(c.typed);
        config_reset();
        edit(WIND_SPEED, c.typed, {KEY_ENTER, KEY_ESC});
        EXPECT_EQ(default_wind_speed, c.stored);
        EXPECT_EQ(page_changed, 0);
    }
    // Enter with nothing typed changes nothing.
    config_reset();
    edit(WIND_SPEED, "", {KEY_ENTER, KEY_ESC});
    EXPECT_EQ(default_wind_speed, -1);
}

TEST_F(ConfigEditorTest, YesNoFieldsTakeOnlyYAndN) {
    unsigned bells = video_bell_count();
    // verbose: 'x' refused, 'y' sets it; slant-range: 'Y' then 'n'; perf display: 'Y'.
    key_script({'x', 'y', KEY_DOWN, 'Y', 'n', KEY_DOWN, 'Y', KEY_ALT_X});
    command_run(cmd_config_edit);
    EXPECT_EQ(key_script_left(), 0u);
    EXPECT_EQ(video_bell_count(), bells + 1);
    EXPECT_EQ(verbose_display, 1);
    EXPECT_EQ(slant_range_corr, 0);
    EXPECT_EQ(autoroute_perf_display, 1);
}

TEST_F(ConfigEditorTest, UpOnTheFirstAndDownOnTheLastStay) {
    key_script({KEY_UP, KEY_UP, 'y'});
    for (int k = 0; k < 30; ++k) key_script({KEY_DOWN});
    key_script_text("N9");
    key_script({KEY_ENTER, KEY_DOWN, KEY_DOWN});
    key_script_text("ZZ");
    key_script({KEY_ENTER, KEY_ESC});
    command_run(cmd_config_edit);
    EXPECT_EQ(key_script_left(), 0u);
    EXPECT_EQ(verbose_display, 1);
    EXPECT_EQ(std::string(n_number), "ZZ");
    EXPECT_EQ(0, std::memcmp(n_number, "ZZ\0\0\0\0\0", 7));
}

TEST_F(ConfigEditorTest, DisplayPageMarksARedrawAndStaysWithinThePages) {
    edit(PAGE, "3", {KEY_ENTER, KEY_ESC});
    EXPECT_EQ(current_page, 3);
    EXPECT_EQ(page_changed, 1);
    edit(PAGE, "7", {KEY_ENTER, KEY_ESC});
    EXPECT_EQ(current_page, 0);
    EXPECT_EQ(page_changed, 1);
    edit(PAGE, "-1", {KEY_ENTER, KEY_ESC});
    EXPECT_EQ(current_page, 0);
    // Leaving without typing is no change.
    edit(PAGE, "", {KEY_DOWN, KEY_ESC});
    EXPECT_EQ(page_changed, 0);
}

TEST_F(ConfigEditorTest, ParameterLinesInTwoColumns) {
    window* w = win_open(1, 2, 24, 80, 1, 4);
    ASSERT_NE(w, nullptr);
    win_show(w);
    for (int i = 0; i < CONFIG_PARAM_COUNT; ++i) config_show_param(w, i);
    // Window interior (1, 1) is screen column 1, row 2 (counted from 0).
    EXPECT_EQ(screen_text(1, 2, 26), "Display route verbose    N");
    EXPECT_EQ(screen_text(1, 11, 30), "Minimum runway           1    ");
    EXPECT_EQ(screen_text(1, 22, 26), "Use VOR's f/autoroute    N");
    EXPECT_EQ(screen_text(39, 2, 26), "Use NDB's f/autoroute    N");
    EXPECT_EQ(screen_text(39, 6, 30), "Default wind speed       -1   ");
    EXPECT_EQ(screen_text(39, 8, 32), "N-number                 (none) ");
    win_close(w);
}

TEST_F(ConfigEditorTest, EditorPutsTheScreenBack) {
    std::string before = screen_text(0, 5, 80);
    key_script({KEY_ESC});
    command_run(cmd_config_edit);
    EXPECT_EQ(screen_text(0, 5, 80), before);
    EXPECT_EQ(win_top(), nullptr);
}

}  // namespace

namespace {

// A route of three points on the equator, 60 nm apart, that never got a wind of its
// own (the default, no wind); the middle one has a wind of its own.
void three_point_route() {
    route_reset();
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(route_open_slot(route_count - 1), 0);
        waypoint& w = route_wpt[k];
        std::memcpy(w.ident, k == 0 ? "AAA" : k == 1 ? "BBB" : "CCC", 3);
        w.fac[0] = 'V';
        w.lon = -k * 60 * 60000;
    }
    route_wpt[1].wind_dir = 270;
    route_wpt[1].wind_speed = 10;
    for (int i = 0; i + 1 < route_count; ++i) route_set_leg(i);
    operating_altitude = 0;
    true_airspeed = 100.0f;
    navlog_calculate(route_table, flight_params, aircraft, winds_forecast);
}

constexpr int WIND_DIR = 24;

// The default wind is the wind of the points that never got one: changing it gives
// them the new wind and recomputes the log, which the route display shows at once.
TEST_F(ConfigEditorTest, DefaultWindChangeRecomputesTheRoute) {
    three_point_route();
    EXPECT_FLOAT_EQ(route_wpt[0].groundspeed, 110.0f);  // BBB's tailwind over the leg
    for (int k = 0; k < WIND_DIR; ++k) key_script({KEY_DOWN});
    key_script_text("90");
    key_script({KEY_ENTER, KEY_DOWN});
    key_script_text("20");
    key_script({KEY_ENTER, KEY_ESC});
    command_run(cmd_config_edit);
    EXPECT_EQ(key_script_left(), 0u);
    EXPECT_EQ(default_wind_dir, 90);
    EXPECT_EQ(default_wind_speed, 20);
    EXPECT_EQ(route_wpt[0].wind_dir, 90);
    EXPECT_EQ(route_wpt[0].wind_speed, 20);
    EXPECT_EQ(route_wpt[2].wind_dir, 90);
    EXPECT_EQ(route_wpt[1].wind_dir, 270);  // its own wind stays
    // The log was flown again with the new winds: BBB-CCC meets the mean of 270/10 and
    // 90/20 (from 180 at 15 kt, across the course), no longer BBB's tailwind.
    EXPECT_LT(route_wpt[1].groundspeed, 100.0f);
    EXPECT_NE(route_side[2].wca, 0.0f);

    // Other changes leave the log as it is.
    route_wpt[0].groundspeed = 1.0f;
    edit(WIND_SPEED - 1, "", {KEY_ENTER, KEY_ESC});
    EXPECT_FLOAT_EQ(route_wpt[0].groundspeed, 1.0f);
    route_reset();
}

}  // namespace
