// The "Update route" command (Alt-U).
#pragma once

#include <cstdint>

// Refreshes every waypoint from the database; a waypoint whose record is gone is
// reported and kept as it was. Returns 0.
int16_t route_update(int16_t a = 0, int16_t b = 0);
