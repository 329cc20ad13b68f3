// Undo and redo as the key loop runs them, on the sample database: each step gives the
// route back exactly as it was shown (every byte of every waypoint, the log with them,
// and the flight parameters), and redo gives the change again. The changed mark follows
// the route back to what was saved.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "formats/route_file.h"
#include "planner/commands/airway_edit.h"
#include "planner/commands/history_commands.h"
#include "planner/commands/recalculate_command.h"
#include "planner/commands/route_entry_commands.h"
#include "planner/commands/routing_commands.h"
#include "planner/route/route_history.h"
#include "planner/screen/status.h"
#include "planner/shell/main_loop.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"
#include "platform/memory.h"
#include "tests/commands/sample_route_window.h"
#include "tests/common/sample_session.h"

namespace {

class Undo : public SampleRouteWindowTest {
  protected:
    // What undo must give back: the waypoints as a route file holds them, the side
    // entries' record pointers and inserted marks, and the altitude.
    struct shown {
        std::vector<uint8_t> bytes;
        std::vector<int> side;
        uint16_t altitude;
        bool operator==(const shown&) const = default;
    };
    static shown now() {
        shown s{route_file_encode(route_wpt, route_count), {}, operating_altitude};
        for (int i = 0; i < route_count; ++i)
            s.side.push_back(route_side[i].rec_ptr * 4 + (route_side[i].flags & SIDE_INSERTED));
        return s;
    }
};

TEST_F(Undo, CtrlYF4AndF7AreUndoneExactlyAndRedone) {
    route_reset();
    for (const char* id : {"SFO", "SNS", "KMRY"})
        ASSERT_NO_FATAL_FAILURE(test_common::append_fix(id));
    command_run(cmd_recalculate);
    history_reset();  // the route as the pilot sees it is where the steps start
    const shown start = now();
    EXPECT_FALSE(history_can_undo());

    route_cursor = 0;
    command_run(cmd_vor_routing);  // SFO to SNS along the airways
    const shown routed = now();
    ASSERT_NE(routed, start);
    command_run(cmd_strip_route);
    const shown stripped = now();
    ASSERT_NE(stripped, routed);
    route_cursor = int16_t(route_count - 1);
    command_run(cmd_remove_waypoint);
    const shown deleted = now();
    ASSERT_NE(deleted, stripped);

    for (const shown* back : {&stripped, &routed, &start}) {
        command_run(cmd_undo);
        EXPECT_EQ(now(), *back);
    }
    const unsigned bells = video_bell_count();
    command_run(cmd_undo);  // nothing left: a beep, nothing changes
    EXPECT_EQ(video_bell_count(), bells + 1);
    EXPECT_EQ(now(), start);
    for (const shown* again : {&routed, &stripped, &deleted}) {
        command_run(cmd_redo);
        EXPECT_EQ(now(), *again);
    }
    EXPECT_FALSE(history_can_redo());

    // A new change after an undo forgets what could be redone.
    command_run(cmd_undo);
    EXPECT_TRUE(history_can_redo());
    route_cursor = 0;
    command_run(cmd_remove_waypoint);
    EXPECT_FALSE(history_can_redo());
}

// A command that changes nothing (Ctrl-Y on the top of climb, F4 on the last point)
// leaves no step to undo.
TEST_F(Undo, RefusedCommandsLeaveNoStep) {
    route_reset();
    for (const char* id : {"KSFO", "KSNS"}) ASSERT_NO_FATAL_FAILURE(test_common::append_fix(id));
    command_run(cmd_recalculate);
    history_reset();
    route_cursor = int16_t(route_count - 1);
    command_run(cmd_vor_routing);
    EXPECT_FALSE(history_can_undo());
    route_cursor = 0;
    while (route_cursor < route_count && !wpt_is_computed(route_wpt[route_cursor])) ++route_cursor;
    ASSERT_LT(route_cursor, route_count);  // the top of climb
    command_run(cmd_remove_waypoint);
    EXPECT_FALSE(history_can_undo());
}

// Changed since saved: the mark follows the route, also back through undo.
TEST_F(Undo, ChangedMarkFollowsTheRouteBackToTheSavedOne) {
    title_window = win_open(1, 1, 3, 80, 5, 0);  // the status line
    win_show(title_window);
    route_reset();
    for (const char* id : {"SFO", "SNS", "KMRY"})
        ASSERT_NO_FATAL_FAILURE(test_common::append_fix(id));
    route_mark_clean();
    EXPECT_FALSE(route_is_changed());
    route_cursor = 1;
    command_run(cmd_remove_waypoint);
    EXPECT_TRUE(route_is_changed());
    EXPECT_EQ(screen_text(27, 1, 1), "*");
    command_run(cmd_undo);
    EXPECT_FALSE(route_is_changed());
    EXPECT_EQ(screen_text(27, 1, 1), " ");
}

}  // namespace
