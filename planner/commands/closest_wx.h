// The two station lists: the stations nearest a typed identifier ("Closest wx reports")
// and the stations nearest the selected waypoint (Ctrl-W), one line per product in the
// order SA, FT, NO, UA, FD. Each opens its window, waits for the user and closes it;
// the route is not changed.
#pragma once

#include "planner/screen/command.h"

// Asks for identifiers until an empty answer; "Not found" for one that is not found.
extern const cmd_entry cmd_closest_wx;
cmd_result closest_wx_command();
extern const cmd_entry cmd_closest_wx_here;
cmd_result closest_wx_waypoint();
