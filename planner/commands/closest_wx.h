// The two station lists: the stations nearest a typed identifier ("Closest wx reports")
// and the stations nearest the selected waypoint (Ctrl-W), one line per product in the
// order SA, FT, NO, UA, FD. Each opens its window, waits for the user and closes it;
// the route is not changed.
#pragma once

#include <cstdint>

// Asks for identifiers until an empty answer; "Not found" for one that is not found.
int16_t closest_wx_command(int16_t a = 0, int16_t b = 0);
int16_t closest_wx_waypoint(int16_t a = 0, int16_t b = 0);
