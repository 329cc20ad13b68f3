// A database fix as a route waypoint: the rule that turns a navigation record into the
// waypoint record the route table and the route files hold. Pure: reads no database, no
// route table; the waypoint's wind is the configured default (waypoint_blank).
#pragma once

#include <cstdint>

#include "formats/waypoint.h"
#include "navdb/record.h"

// Altitude of a waypoint taken from a field elevation: below sea level counts as 0,
// since the altitude field is unsigned.
uint16_t elevation_altitude(int16_t elev);

// A database fix as a route waypoint flown at `cruise`: the record's identifier, type,
// name, frequency, position and variation; an airport at its field elevation (mark 'H'),
// any other fix at the cruise altitude; a VOR in service its own RNAV reference, a VOR
// or NDB its service range. Other fixes still want a reference VOR.
waypoint wpt_of_record(const nav_record& rec, uint16_t cruise);
