// The planner's key loop.
//
// Each key is handled in this order:
//   1. a digit 0-9 selects the display page of that slot of `display_pages`
//      (planner/route/display.h) and redraws the route display; an empty slot beeps;
//   2. the current page's key handler (cursor movement, in-place editors);
//   3. the hot-key table (planner/shell/commands.h): the command runs with (0, 0);
//   4. "/" opens the main menu at the top-left; the chosen command runs with (0, 0);
//   5. Esc is ignored; any other key beeps.
// The loop has no state of its own but `current_page` (formats/config.h).
#pragma once

// Never returns: the planner ends only through `shutdown`.
[[noreturn]] void main_loop();

// What the loop does with one key.
void main_loop_key(int key);
