// Fix file maintenance as the planner runs it: the maintenance window of
// planner/dbmaint/fixmaint.h with route entry's latitude and longitude readers and its
// RNAV parameters dialog for the bearing-and-distance latitude.
#pragma once

// The window until the pilot leaves its menu (F9 at the route entry prompt, and the F9
// command).
void entry_fix_maintenance();
