// A planner session as the in-process tests set it up, on the bundled sample database:
// the database (and, for the routers and the screen tests, its airway files) open, the
// sample's light aircraft (the C172 of data/) loaded, and for the screen tests the route
// window on the headless screen with the helpers that script keys and read the screen
// back; or on a small database of the test's own, written by code.
//
// Every piece asserts what it opens; a fixture's SetUp that calls one stops the test at
// the first failure.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "navdb/index.h"
#include "navdb/navdb.h"
#include "navdb/path.h"
#include "planner/flight/aircraft.h"
#include "planner/route/display.h"
#include "planner/routing/airway.h"
#include "planner/screen/window.h"
#include "planner/shell/main_loop.h"
#include "planner/shell/planner_reset.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/video.h"
#include "tests/common/small_database.h"
#include "tests/common/temp_dir.h"

namespace test_common {

// The sample database's folder as NAV_FILES and the airway files want it: with its '/'.
inline const std::string sample_db_dir = ZELM_SAMPLE_DB "/";

// Points NAV_FILES at `dir` (ending in '/') and opens the database there.
inline void open_database_at(const std::string& dir) {
    setenv("NAV_FILES", dir.c_str(), 1);
    ASSERT_EQ(ap_open(AP_MODE_FULL), AP_OPEN_OK) << ap_last_error();
}

// Opens the airway files of the database in `dir` (ending in '/').
inline void open_airways_at(const std::string& dir) {
    std::string error;
    ASSERT_EQ(awy_open_dir(dir.c_str(), &error), 0) << error;
}

inline void load_sample_aircraft() {
    std::strcpy(aircraft_name, "C172");
    ASSERT_EQ(aircraft_load(), 0);
}

// The route window as the display opens it: screen rows 3-22.
inline void open_route_window() {
    route_window = win_open(1, 3, 20, 80, 1, 0);
    ASSERT_NE(route_window, nullptr);
    win_show(route_window);
}

// Appends the database fix `ident` (the first record of that identifier) to the route.
inline void append_fix(const char* ident) {
    char key[IDENT_LEN];
    field_set(key, ident);
    nav_record rec{};
    ASSERT_EQ(ap_find(rec, key), AP_FOUND) << ident;
    ASSERT_EQ(route_insert_fix(rec, route_count - 1), 0);
}

}  // namespace test_common

// The sample database open and the sample aircraft loaded, nothing on the screen; the
// whole planner is reset before and after.
class SampleDatabaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        planner_reset();
        ASSERT_NO_FATAL_FAILURE(test_common::open_database_at(test_common::sample_db_dir));
        ASSERT_NO_FATAL_FAILURE(test_common::load_sample_aircraft());
    }
    void TearDown() override {
        planner_reset();
        unsetenv("NAV_FILES");
    }
};

// The routers' tests: the sample database open, with its airway files when `airways`,
// no aircraft file, flown at 9000 ft; the whole planner is reset before and after.
class SampleRoutingTest : public ::testing::Test {
  protected:
    explicit SampleRoutingTest(bool airways) : airways_(airways) {}
    void SetUp() override {
        planner_reset();
        ASSERT_NO_FATAL_FAILURE(test_common::open_database_at(test_common::sample_db_dir));
        if (airways_) {
            ASSERT_NO_FATAL_FAILURE(test_common::open_airways_at(test_common::sample_db_dir));
        }
        operating_altitude = 9000;
    }
    void TearDown() override {
        planner_reset();
        unsetenv("NAV_FILES");
    }
    static void add(const char* ident) { test_common::append_fix(ident); }

  private:
    bool airways_;
};

// The screen tests' session: the database in `dir` with its airway files, the sample
// aircraft and the route window, and the key and screen helpers.
class SampleScreenTest : public ::testing::Test {
  protected:
    static void open_session(const std::string& dir = test_common::sample_db_dir) {
        ASSERT_NO_FATAL_FAILURE(test_common::open_database_at(dir));
        ASSERT_NO_FATAL_FAILURE(test_common::open_airways_at(dir));
        ASSERT_NO_FATAL_FAILURE(test_common::load_sample_aircraft());
        ASSERT_NO_FATAL_FAILURE(test_common::open_route_window());
    }

    // After a run that ended in an open box or prompt: no windows but a fresh route
    // window, no keys left.
    static void fresh_screen() {
        win_reset();
        key_script_reset();
        video_reset();
        test_common::open_route_window();
    }

    // Types `text` and Enter.
    static void line(std::string_view text) {
        key_script_text(text);
        key_script({KEY_ENTER});
    }
    static void lines(std::initializer_list<const char*> texts) {
        for (const char* t : texts) line(t);
    }

    // The whole screen as text, one line per row (for failure messages).
    static std::string screen() {
        std::string s;
        for (int row = 0; row < SCREEN_ROWS; ++row) s += screen_text(0, row, SCREEN_COLS) + "\n";
        return s;
    }
    // True when some row of the screen holds `text`.
    static bool shows(const std::string& text) { return screen().find(text) != std::string::npos; }

    // The text of the error box standing on the bottom rows, "" when none.
    static std::string error_box_text() {
        std::string box = screen_text(1, 23, 78);
        const size_t at = box.find(" <Ctl-Z to continue>");
        return at == std::string::npos ? "" : box.substr(0, at);
    }
    // Runs `run` on the keys scripted so far until they run out (they end where an
    // error box or a prompt waits) and gives the text of that box, "" when none is open.
    // Runs `command` as the key loop does until the scripted keys run out (where an
    // error box waits) and gives the text of that box.
    static std::string box_after(const cmd_entry& command) {
        EXPECT_THROW(command_run(command), key_script_exhausted);
        return error_box_text();
    }
};

// A test on a small database of its own, written by `open` into a fresh directory named
// after `name`, with the screen helpers; the whole planner is reset before and after.
class SmallDatabaseTest : public SampleScreenTest {
  protected:
    explicit SmallDatabaseTest(const char* name) : dir(name) {}
    void SetUp() override { planner_reset(); }
    void TearDown() override {
        planner_reset();
        unsetenv("NAV_FILES");
    }
    void open(const std::vector<nav_record>& navs) {
        test_common::open_written_database(dir.path(), navs);
    }

    test_common::temp_dir dir;
};
