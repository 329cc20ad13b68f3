// The help screen: the function keys and display pages in a window over the route
// display. It closes as soon as a key is waiting and leaves that key unread, so the key
// loop acts on it next (F2 after the help screen saves the route).
#pragma once

#include "planner/screen/command.h"

inline constexpr int HELP_LINE_COUNT = 38;
// Lines 0-18 stand in the left column, 19-37 in the right one; the last two are the
// undo and redo keys.
inline constexpr int HELP_LEFT_LINES = 19;
inline constexpr int HELP_RIGHT_X = 36;
extern const char* const help_lines[HELP_LINE_COUNT];

// F1, Alt-H and "Help screen".
extern const cmd_entry cmd_help;
cmd_result help_screen();
