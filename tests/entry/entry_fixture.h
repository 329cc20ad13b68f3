// Route entry on the bundled sample database: the headless screen with a route window,
// the database and the airway files open, the sample's light aircraft loaded.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "navdb/index.h"
#include "navdb/navdb.h"
#include "planner/flight/aircraft.h"
#include "planner/route/display.h"
#include "planner/route/entry.h"
#include "planner/routing/airway.h"
#include "planner/screen/window.h"
#include "planner/shell/planner_reset.h"
#include "planner/shell/startup.h"
#include "planner/state/config.h"
#include "planner/state/route_table.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/video.h"
#include "tests/common/route_idents.h"

class EntryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        clean();
        setenv("NAV_FILES", ZELM_SAMPLE_DB "/", 1);
        ASSERT_EQ(ap_open(AP_MODE_FULL), AP_OPEN_OK) << ap_last_error();
        std::string error;
        ASSERT_EQ(awy_open_dir(ZELM_SAMPLE_DB "/", &error), 0) << error;
        std::strcpy(aircraft_name, "C172");
        ASSERT_EQ(aircraft_load(), 0);
        // The route window as the display opens it: screen rows 3-22.
        route_window = win_open(1, 3, 20, 80, 1, 0);
        ASSERT_NE(route_window, nullptr);
        win_show(route_window);
    }
    void TearDown() override {
        clean();
        unsetenv("NAV_FILES");
    }
    static void clean() { planner_reset(); }

    // Types `text` and Enter.
    static void line(const char* text) {
        key_script_text(text);
        key_script({KEY_ENTER});
    }
    static void lines(std::initializer_list<const char*> texts) {
        for (const char* t : texts) line(t);
    }

    // The identifiers of the route without its computed points, blanks removed;
    // inserted points carry a '*'.
    static std::vector<std::string> route() { return test_common::route_idents(); }
    static std::string via(int i) {
        std::string v(route_wpt[i].via, 6);
        return v.erase(v.find_last_not_of(' ') + 1);
    }
    static std::string name(int i) { return std::string(route_wpt[i].name, 20); }

    // Runs F6 on the keys scripted so far until they run out (they end where an error
    // box waits for Ctrl-Z) and gives the text of that box, or "" when none is open.
    static std::string error_shown() { return error_shown_by(enter_new_route); }
    static std::string error_shown_by(int16_t (*command)(int16_t, int16_t)) {
        EXPECT_THROW(command(0, 0), key_script_exhausted);
        std::string box = screen_text(1, 23, 78);
        const std::string tail = " <Ctl-Z to continue>";
        size_t at = box.find(tail);
        return at == std::string::npos ? "" : box.substr(0, at);
    }

    // Runs F6 until the scripted keys run out (at a prompt or a box): what the dialogue
    // wrote stands in the route window, which the final redraw would replace.
    static void run_out() { EXPECT_THROW(enter_new_route(), key_script_exhausted); }

    // After a run that ended in an open box: no windows but a fresh route window, no
    // keys left.
    static void clean_screen() {
        win_reset();
        key_script_reset();
        video_reset();
        route_window = win_open(1, 3, 20, 80, 1, 0);
        win_show(route_window);
    }

    // The whole screen as text, one line per row (for failure messages).
    static std::string screen() {
        std::string s;
        for (int row = 0; row < SCREEN_ROWS; ++row) s += screen_text(0, row, SCREEN_COLS) + "\n";
        return s;
    }
    // True when some row of the screen holds `text`.
    static bool shows(const std::string& text) { return screen().find(text) != std::string::npos; }
};
