// Waypoint information (Alt-I): everything known about the current route entry, with
// its database record and that of its RNAV reference navaid.
//
// Contract:
//   - An empty route, or a current entry that is a top-of-climb or top-of-descent mark
//     ("**" identifier), only sounds the bell.
//   - The last entry has no leg, so its Range line is left out.
//   - The database record shown for the entry is the one the route holds (its record
//     pointer) when it still carries the entry's identifier and is not marked deleted;
//     an entry without one (loaded from a route file) is looked up by identifier. The
//     reference navaid is looked up by identifier.
//   - Nothing is changed: the window closes on any key.
#pragma once

#include "navdb/record.h"
#include "planner/screen/command.h"

// Alt-I.
extern const cmd_entry cmd_waypoint_info;
cmd_result waypoint_info();

// Four lines about a database record, written into the top window: identifier, type,
// name and city; state, country, NOTAM, variation, frequency, position and elevation;
// the longest runway of an airport and the facility flags; the internal position.
void record_info(const nav_record& r);
