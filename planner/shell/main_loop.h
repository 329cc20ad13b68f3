// The planner's key loop.
//
// Each key is handled in this order:
//   1. a digit 0-9 selects the display page of that slot of `display_pages`
//      (planner/route/display.h) and redraws the route display; an empty slot beeps;
//   2. the current page's cursor keys (planner/route/display.h);
//   3. Ins runs the current column's editor (planner/commands/field_edit_command.h);
//   4. the command list (planner/shell/commands.h): the entry with the key runs;
//   5. "/" opens the main menu at the top-left; the chosen entry runs;
//   6. Esc is ignored; any other key beeps.
// Every command runs through `command_run`, which does for it what its entry's flags
// say (planner/screen/command.h): a command on the waypoint under the cursor beeps on a
// computed point; before a command that changes the route or the flight parameters the
// route is kept for undo, and after it, when it did something, the navigation log is
// recomputed and the route display redrawn, once; messages the command left are then
// shown over the route; the route's changed mark on the status line is brought up to
// date and, while the route is changed, it is kept in the recovery file.
// The loop has no state of its own but `current_page` (formats/config.h).
#pragma once

#include "planner/screen/command.h"

// Never returns: the planner ends only through the exit command.
[[noreturn]] void main_loop();

// What the loop does with one key.
void main_loop_key(int key);

// Runs one command as the loop does.
void command_run(const cmd_entry& command);
