// The "Update route" command (Alt-U).
#pragma once

#include <cstdint>

#include "planner/screen/command.h"

// Refreshes every waypoint from the database; a waypoint whose record is gone is
// reported and kept as it was. Returns 0.
extern const cmd_entry cmd_update_route;
cmd_result route_update();
