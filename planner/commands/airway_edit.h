// Airway changes of the route shown to the pilot: expansion of the current leg (Alt-E)
// and the two strips (F7, Alt-Y).
//   awy_expand_command   expands the leg from the waypoint under the cursor to the next
//                        one; what the expansion could not do is said over the route
//   awy_strip_inserted   "Strip route": removes every inserted entry
//   awy_strip_redundant  removes inserted fixes that neither turn the track nor change
//                        the MEA
#pragma once

#include "planner/screen/command.h"

extern const cmd_entry cmd_expand_airway;
extern const cmd_entry cmd_strip_route;
extern const cmd_entry cmd_strip_redundant;

cmd_result awy_expand_command();
cmd_result awy_strip_inserted();
cmd_result awy_strip_redundant();
