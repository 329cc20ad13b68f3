// The help screen: the function keys and display pages in a window over the route
// display. It closes as soon as a key is waiting and leaves that key unread, so the key
// loop acts on it next (F2 after the help screen saves the route).
#pragma once

#include <cstdint>

inline constexpr int HELP_LINE_COUNT = 36;
// Lines 0-18 stand in the left column, 19-35 in the right one.
inline constexpr int HELP_LEFT_LINES = 19;
inline constexpr int HELP_RIGHT_X = 36;
extern const char* const help_lines[HELP_LINE_COUNT];

// The command of F1, Alt-H and "Help screen"; returns 0.
int16_t help_screen(int16_t a = 0, int16_t b = 0);
