// The "Update route" command (Alt-U).
#pragma once

#include "planner/screen/command.h"

// Refreshes every waypoint from the database; a waypoint whose record is gone is
// reported and kept as it was.
extern const cmd_entry cmd_update_route;
cmd_result route_update();
