// The route entry commands: F6 "Enter new route", F10 "Add waypoint" and Ctrl-Y
// "Remove waypoint" (planner/route/entry.h reads and classifies what is typed).
//
//   enter_new_route       offers a changed route for saving (Esc there keeps it), then
//                         empties the route and reads entries until one ends the
//                         dialogue; two points entered are offered their preferred route
//                         (planner/route/route_files.h); auto-strip follows when
//                         configured
//   insert_after_current  reads entries behind the waypoint under the cursor; the leg
//                         back into the old route becomes direct
//   delete_current        deletes the waypoint under the cursor; an empty route beeps
// F10 and Ctrl-Y work on the waypoint under the cursor (not a computed point).
#pragma once

#include "planner/screen/command.h"

extern const cmd_entry cmd_enter_route;
extern const cmd_entry cmd_add_waypoint;
extern const cmd_entry cmd_remove_waypoint;

cmd_result enter_new_route();
cmd_result insert_after_current();
cmd_result delete_current();
