// Start-up screen, environment, shutdown and the status line, run in-process with
// scripted keys.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "planner/screen/status.h"
#include "planner/screen/window.h"
#include "planner/shell/startup.h"
#include "planner/state/route_table.h"
#include "platform/break.h"
#include "platform/clock.h"
#include "platform/fatal.h"
#include "platform/memory.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/video.h"
#include "tests/shell/startup_fixture.h"

namespace {

class Startup : public StartupFixture {
  protected:
    Startup() : StartupFixture({"ALTITUDE", "TAS", "AIRCRAFT", "ROUTE_FILES", "BW"}) {}
    // Reads keys until Alt-X, then shuts down as the key loop would; the exit status.
    static int run_until_exit() {
        try {
            while (key_read() != KEY_ALT_X) {
            }
            shutdown();
        } catch (const program_exit& e) {
            return e.status;
        }
        return -1;
    }
};

std::string row(int r) {
    return screen_row_text(r);
}

// What the title line reads with an empty suffix.
std::string title_line() {
    show_title("");
    return title_window->title;
}

}  // namespace

TEST_F(Startup, ScreenShowsTitleStatusAndKeyBar) {
    startup("zelm");
    std::string title = title_line();
    ASSERT_EQ(title.rfind("ZELM VX3.3.2 ", 0), 0u);
    ASSERT_EQ(title.substr(title.size() - 3), "-- ");
    // Row 1: the title centred in the blank frame of the title window.
    size_t n = (78 - title.size()) / 2;
    EXPECT_EQ(row(0), std::string(1 + n, ' ') + title + std::string(79 - n - title.size(), ' '));
    EXPECT_EQ(screen_attr(0, 0), 0x1B);
    // Row 2: the status line.
    EXPECT_EQ(row(1).substr(1, 3), "Fr ");
    EXPECT_EQ(row(1).substr(12, 15), "Rt <NEW>       ");
    EXPECT_EQ(std::stoul(row(1).substr(4, 7)), far_free_bytes());
    // Rows 23-25: the key bar, double frame, scheme 1.
    std::string bar_title = "Route functions";
    size_t m = (78 - bar_title.size()) / 2;
    EXPECT_EQ(row(22), "\xC9" + std::string(m, '\xCD') + bar_title +
                           std::string(78 - m - bar_title.size(), '\xCD') + "\xBB");
    EXPECT_EQ(row(23), "\xBA" + std::string(KEY_BAR_TEXT) +
                           std::string(78 - std::strlen(KEY_BAR_TEXT), ' ') + "\xBA");
    EXPECT_EQ(row(23).substr(1, 16), " F1/HELP F2/SAVE") << screen_dump();
    EXPECT_EQ(screen_attr(2, 23), 0x79);
    EXPECT_EQ(screen_attr(0, 22), 0x73);
    EXPECT_EQ(mono_display, 0);
    EXPECT_EQ(video_mode(), VIDEO_MODE_CO80);
    EXPECT_EQ(route_capacity, 100);
    EXPECT_NE(std::string(home_dir), "");
    EXPECT_EQ(home_dir[std::strlen(home_dir) - 1], '/');
}

TEST_F(Startup, AltXPutsTheScreenBackAsItWas) {
    for (int i = 0; i < SCREEN_CELLS; ++i) video_cells[i] = make_cell(uint8_t('a' + i % 26), 0x17);
    video_set_cursor(12, 34);
    std::vector<uint16_t> before(video_cells, video_cells + SCREEN_CELLS);
    startup("zelm");
    key_script({'x', KEY_F1, KEY_ESC, KEY_ALT_X});
    EXPECT_EQ(run_until_exit(), 0);
    EXPECT_EQ(key_script_left(), 0u);
    EXPECT_EQ(std::vector<uint16_t>(video_cells, video_cells + SCREEN_CELLS), before);
    EXPECT_EQ(video_cursor_row(), 12);
    EXPECT_EQ(video_cursor_col(), 34);
    EXPECT_EQ(win_top(), nullptr);
}

TEST_F(Startup, BlackAndWhiteModeFromBwOrFromTheStartMode) {
    struct {
        const char* bw;
        int start_mode;
        int16_t mono;
        int mode;
    } cases[] = {
        {nullptr, VIDEO_MODE_CO80, 0, VIDEO_MODE_CO80},
        {"", VIDEO_MODE_CO80, 1, VIDEO_MODE_BW80},
        {"no", VIDEO_MODE_CO80, 1, VIDEO_MODE_BW80},
        {nullptr, VIDEO_MODE_BW80, 1, VIDEO_MODE_BW80},
    };
    for (const auto& c : cases) {
        SetUp();
        if (c.bw) ::setenv("BW", c.bw, 1);
        video_set_mode(c.start_mode);
        startup("zelm");
        EXPECT_EQ(mono_display, c.mono) << (c.bw ? c.bw : "unset");
        EXPECT_EQ(video_mode(), c.mode);
        // The monochrome schemes: title window 0x70, key bar text 0x70 with a 0x0F bar.
        EXPECT_EQ(title_window->attr[WIN_ATTR_TEXT], c.mono ? 0x70 : 0x1B);
        EXPECT_EQ(key_bar_window->attr[WIN_ATTR_BAR], c.mono ? 0x0F : 0x79);
        EXPECT_EQ(screen_attr(2, 23), c.mono ? 0x70 : 0x79);
        // Shutdown returns to the mode of the start.
        key_script({KEY_ALT_X});
        EXPECT_EQ(run_until_exit(), 0);
        EXPECT_EQ(video_mode(), c.start_mode);
    }
}

TEST_F(Startup, EnvironmentPresetsAndRefusedValues) {
    struct {
        const char* altitude;
        const char* tas;
        uint16_t want_altitude;
        float want_tas;
        size_t refused;  // values said to be refused
    } cases[] = {
        {nullptr, nullptr, 0, 110.0f, 0},
        {"0", nullptr, 0, 110.0f, 0},
        {"8500", "135.5", 8500, 135.5f, 0},
        {"", "", 0, 110.0f, 0},
        {"abc", "fast", 0, 110.0f, 2},
        {"4500ft", "95kt", 0, 110.0f, 2},
        {"-5", "-5", 0, 110.0f, 2},
        {"70000", "nan", 0, 110.0f, 2},
        {"12.5", "0", 0, 110.0f, 2},
        {"1e4", "inf", 0, 110.0f, 2},
        {"65535 feet above sea level", "one hundred and ten knots", 0, 110.0f, 2},
        // Above the built-in aircraft's ceiling of 29800 ft.
        {"29800", nullptr, 29800, 110.0f, 0},
        {"30000", nullptr, 0, 110.0f, 1},
    };
    for (const auto& c : cases) {
        SetUp();
        if (c.altitude) ::setenv("ALTITUDE", c.altitude, 1);
        if (c.tas) ::setenv("TAS", c.tas, 1);
        startup("zelm");
        SCOPED_TRACE(std::string(c.altitude ? c.altitude : "unset") + " / " +
                     (c.tas ? c.tas : "unset"));
        EXPECT_EQ(operating_altitude, c.want_altitude);
        EXPECT_FLOAT_EQ(true_airspeed, c.want_tas);
        EXPECT_EQ(startup_refusals().size(), c.refused);
        // Each refusal fits the error box's line with " <Ctl-Z to continue>" after it.
        for (const std::string& text : startup_refusals()) {
            EXPECT_TRUE(text.rfind("ALTITUDE=", 0) == 0 || text.rfind("TAS=", 0) == 0) << text;
            EXPECT_LE(text.size(), 58u) << text;
        }
        // The altitude field shows only a nonzero altitude.
        std::string field = row(1).substr(41, 9);
        EXPECT_EQ(field, c.want_altitude
                             ? "Alt " + std::string(c.want_altitude < 10000 ? " " : "") +
                                   std::to_string(c.want_altitude)
                             : std::string(9, ' '));
        win_reset();
    }
}

TEST_F(Startup, AircraftNameAndRouteDirectory) {
    ::setenv("AIRCRAFT", "C172", 1);
    ::setenv("ROUTE_FILES", "/home/pilot/routes/", 1);
    uint32_t before = far_free_bytes();
    read_environment();
    EXPECT_STREQ(aircraft_name, "C172");
    EXPECT_STREQ(route_dir, "/home/pilot/routes/");
    EXPECT_EQ(far_free_bytes(), before - 20);
    // A name longer than the field keeps its first nine characters; no ROUTE_FILES gives
    // the current directory.
    ::setenv("AIRCRAFT", "PIPERCHEROKEE", 1);
    ::unsetenv("ROUTE_FILES");
    read_environment();
    EXPECT_STREQ(aircraft_name, "PIPERCHER");
    EXPECT_STREQ(route_dir, "");
    EXPECT_EQ(far_free_bytes(), before);
}

TEST_F(Startup, TitleSuffixIsAppended) {
    startup("zelm");
    show_title("Cessna C340A (default)");
    std::string title = title_window->title;
    EXPECT_EQ(title.substr(title.size() - 25), "-- Cessna C340A (default)");
    EXPECT_NE(row(0).find(title), std::string::npos);
}

TEST_F(Startup, CtrlCOnlySetsTheBreakFlag) {
    startup("zelm");
    break_flag = 0;
    std::raise(SIGINT);
    EXPECT_EQ(break_flag, 1);
    break_flag = 0;
    std::raise(SIGINT);  // still installed after the first
    EXPECT_EQ(break_flag, 1);
}

TEST_F(Startup, StatusFields) {
    startup("zelm");
    auto field = [](int x, int width) { return row(1).substr(size_t(x), size_t(width)); };
    // A name of 15 characters (longer than the table's own field) shows as its first 12.
    char long_name[] = "LONGROUTENAME15";
    std::memcpy(route_name, long_name, sizeof route_name - 1);
    route_name[sizeof route_name - 1] = '\0';
    status_route();
    EXPECT_EQ(field(12, 15), "Rt LONGROUTENAM");
    std::strcpy(route_name, "ABC");
    status_route();
    EXPECT_EQ(field(12, 16), "Rt ABC          ");
    route_name[0] = '\0';
    status_route();
    EXPECT_EQ(field(12, 15), "Rt <NEW>       ");

    status_aircraft();
    EXPECT_EQ(field(28, 12), "A/C <NONE>  ");
    std::strcpy(aircraft_name, "BONANZA36");
    status_aircraft();
    EXPECT_EQ(field(28, 13), "A/C BONANZA3 ");

    status_distance(123.45, 130.0);
    EXPECT_EQ(field(51, 13), " 123.5/ 130.0");
    status_navaids(12);
    EXPECT_EQ(field(67, 12), "Navaids   12");
    // A round trip has no direct distance, but its legs still add up.
    status_distance(0.0, 12.5);
    EXPECT_EQ(field(51, 13), "   0.0/  12.5");
    status_distance(0.0, 0.0);
    EXPECT_EQ(field(51, 13), std::string(13, ' '));
    // Long distances stay in the field's 13 columns and leave nothing behind: a shorter
    // text written over them, then one beyond whole miles, then the blank field.
    status_navaids(12);
    status_distance(2579.1, 16642.9);
    EXPECT_EQ(field(51, 16), "  2579/ 16643   ");
    status_distance(68.2, 386.2);
    EXPECT_EQ(field(51, 16), "  68.2/ 386.2   ");
    status_distance(10800.0, 1069200.0);  // 99 legs half round the earth
    EXPECT_EQ(field(51, 16), "10800/1069200   ");
    EXPECT_EQ(field(67, 12), "Navaids   12");
    // Without navaids the field shows the true airspeed and the cruise fuel burn.
    status_navaids(0);
    status_navaids(0);
    EXPECT_EQ(field(67, 12), "110kt  200/h");
    true_airspeed = 118.0f;
    cruise_fuel_burn = 8.4f;
    status_flight();
    EXPECT_EQ(field(67, 12), "118kt  8.4/h");

    // The altitude field clears the rest of the line first, then shows the flight field.
    status_distance(1.0, 2.0);
    status_navaids(7);
    operating_altitude = 12000;
    status_altitude();
    EXPECT_EQ(field(41, 38), "Alt 12000" + std::string(17, ' ') + "118kt  8.4/h");
    EXPECT_EQ(screen_text(79, 1, 1), " ");  // the frame column is left alone

    // Each field puts the hardware cursor back on the top window's text cursor.
    window* top = win_top();
    EXPECT_EQ(video_cursor_row(), top->top + top->cursor_row + 1);
    EXPECT_EQ(video_cursor_col(), top->left + top->cursor_col + 1);
}

TEST_F(Startup, AllocationCountsAndStopsWhenMemoryIsGone) {
    startup("zelm");
    uint32_t before = far_free_bytes();
    EXPECT_EQ(mem_alloc(0), nullptr);
    void* block = mem_alloc(11900);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(far_free_bytes(), before - 11900);
    EXPECT_EQ(std::stoul(row(1).substr(4, 7)), before - 11900);
    mem_free(block);
    mem_free(nullptr);
    EXPECT_EQ(std::stoul(row(1).substr(4, 7)), before);

    far_set_free(1000);
    testing::internal::CaptureStdout();
    int status = -1;
    try {
        mem_alloc(5000);
    } catch (const program_exit& e) {
        status = e.status;
    }
    EXPECT_EQ(status, 3);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n\n\nCan't find memory\nLooking for 5000");
}

TEST(Time, HhmmAndUtcMinutes) {
    char buffer[8];
    const struct {
        uint16_t minutes;
        const char* text;
    } cases[] = {{600, "1000"}, {0, "0000"}, {65, "0105"}, {1439, "2359"}, {6000, "10000"}};
    for (const auto& c : cases) EXPECT_STREQ(hhmm(buffer, c.minutes), c.text);
    clock_fix(3 * 86400 + 13 * 3600 + 7 * 60 + 59);
    EXPECT_EQ(utc_minutes(), 13 * 60 + 7);
    clock_fix(0);
}
