// The shell's small commands that flip one setting.
//   toggle_verbose     Alt-V: verbose route display on/off, then the display is redrawn
//                      (9 waypoints of two lines per screen, or 18 of one)
//   toggle_slant_range Alt-S: slant-range correction on/off; nothing is redrawn or
//                      recalculated, the next calculation uses it
//   toggle_inserted    Alt-M: the inserted flag of the selected waypoint on/off (inserted
//                      points show "*" and are removed by "Strip route"); nothing is
//                      redrawn. Does nothing on an empty route.
// None changes the route: the loop recomputes nothing after them.
#pragma once

#include "planner/screen/command.h"

extern const cmd_entry cmd_toggle_verbose;
cmd_result toggle_verbose();
extern const cmd_entry cmd_toggle_slant;
cmd_result toggle_slant_range();
extern const cmd_entry cmd_toggle_inserted;
cmd_result toggle_inserted();
