// Fix file maintenance as the planner runs it: the maintenance window of
// planner/dbmaint/fixmaint.h with route entry's latitude and longitude readers and its
// RNAV parameters dialog for the bearing-and-distance latitude.
#pragma once

#include <cstdint>

// F9, "File maintenance", and F9 at the route entry prompt.
int16_t fix_maintenance(int16_t a = 0, int16_t b = 0);
