// Route entry on the bundled sample database: the session of tests/common/sample_session.h
// (the database and the airway files open, the sample's light aircraft loaded, the route
// window on the headless screen).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "formats/config.h"
#include "navdb/index.h"
#include "navdb/navdb.h"
#include "planner/commands/route_entry_commands.h"
#include "planner/flight/aircraft.h"
#include "planner/route/display.h"
#include "planner/route/entry.h"
#include "planner/routing/airway.h"
#include "planner/screen/window.h"
#include "planner/shell/main_loop.h"
#include "planner/shell/planner_reset.h"
#include "planner/shell/startup.h"
#include "planner/state/route_table.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/video.h"
#include "tests/common/route_idents.h"
#include "tests/common/run_command.h"
#include "tests/common/sample_session.h"

class EntryTest : public SampleScreenTest {
  protected:
    void SetUp() override {
        clean();
        open_session();
    }
    void TearDown() override {
        clean();
        unsetenv("NAV_FILES");
    }
    static void clean() { planner_reset(); }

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
    static std::string error_shown() { return (route_mark_clean(), box_after(cmd_enter_route)); }

    // Runs F6 until the scripted keys run out (at a prompt or a box): what the dialogue
    // wrote stands in the route window, which the final redraw would replace.
    static void run_out() { EXPECT_THROW(test_common::enter_route(), key_script_exhausted); }
};
