// The two station lists on the sample database: a typed identifier, one not found, and
// the selected waypoint.
#include <gtest/gtest.h>

#include "planner/commands/closest_wx.h"
#include "planner/commands/route_entry_commands.h"
#include "planner/shell/main_loop.h"
#include "tests/common/run_command.h"
#include "tests/route/entry_fixture.h"

namespace {

class ClosestWxScreens : public EntryTest {};

TEST_F(ClosestWxScreens, TypedIdentifierListsItsStationsByProduct) {
    line("KSFO");
    EXPECT_THROW(command_run(cmd_closest_wx), key_script_exhausted);  // waits for a key
    EXPECT_TRUE(shows("Closest weather reporting")) << screen();
    EXPECT_TRUE(shows("Loc:  KSFO    San Francisco Intl   A   <NONE>")) << screen();
    EXPECT_TRUE(shows("SA:  SFO")) << screen();
    EXPECT_TRUE(shows("FD:  SFO")) << screen();
    fresh_screen();

    line("ZZZZZ");
    EXPECT_EQ(box_after(cmd_closest_wx), "Not found");
    fresh_screen();

    // Enter on an empty field closes the window.
    line("");
    command_run(cmd_closest_wx);
    EXPECT_FALSE(shows("Closest weather reporting"));
}

TEST_F(ClosestWxScreens, SelectedWaypoint) {
    lines({"KSFO", "KSNS", ""});
    test_common::enter_route();
    route_cursor = int16_t(route_count - 1);
    EXPECT_THROW(command_run(cmd_closest_wx_here), key_script_exhausted);
    EXPECT_TRUE(shows("Loc:  KSNS")) << screen();
    EXPECT_TRUE(shows("SA:  SNS")) << screen();
    key_script({'x'});
    fresh_screen();
}

}  // namespace
