// Stripping fixes out of a route again: every inserted entry ("Strip route"), or only
// the inserted airway fixes a pilot does not need to be told about (Alt-Y).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "formats/config.h"
#include "geo/geodesy.h"
#include "planner/routing/airway.h"
#include "planner/state/route_table.h"

// Largest turn (degrees) at a fix that still counts as flying straight on.
static constexpr double STRIP_MAX_TURN = 1.0;

// Deletes every entry whose side entry has `flag`, moving the cursor up for each one
// above it, and keeps the cursor on the route. The leg that takes the place of the two
// around a deleted entry carries the higher of their MEAs, also where the airway
// changes there and the leg becomes direct: the stripped leg must not be flown below
// any segment it replaces.
static void delete_flagged(uint8_t flag) {
    for (int i = 0; i < route_count;) {
        if ((route_side[i].flags & flag) == 0) {
            ++i;
            continue;
        }
        if (i + 1 < route_count)
            route_wpt[i + 1].mea = std::max(route_wpt[i + 1].mea, route_wpt[i].mea);
        route_delete_waypoint(i);
        if (i < route_cursor) --route_cursor;
    }
    if (route_cursor >= route_count) route_cursor = static_cast<int16_t>(route_count - 1);
    if (route_cursor < 0) route_cursor = 0;
}

void awy_strip_inserted_points() {
    delete_flagged(SIDE_INSERTED);
    route_recompute_legs();
}

// True when inserted fix i lies on a straight stretch of its airway: the track into it
// and the track out of it differ by no more than STRIP_MAX_TURN.
static bool straight_through(int i) {
    const waypoint& here = route_wpt[i];
    const waypoint& prev = route_wpt[i - 1];
    double inbound = reciprocal(gc_course_distance(here.lat, here.lon, prev.lat, prev.lon).course);
    return angle_between(inbound, here.true_course) <= STRIP_MAX_TURN;
}

// Whether inserted airway fix i may go.
static bool redundant(int i) {
    switch (route_wpt[i].fac[0]) {
        case 'X':
            return true;
        case 'B':
            return strip_boundaries != 0;
        case 'W':
        case 'I':
            if (use_mea_in_strip && route_wpt[i + 1].mea != route_wpt[i].mea) return false;
            return straight_through(i);
        default:
            return false;  // navaids, airports, reporting points stay
    }
}

void awy_strip_redundant_points() {
    route_remove_computed();
    for (int i = 0; i < route_count; ++i) route_side[i].flags &= ~SIDE_STRIP;
    // The first and last entries are the pilot's own ends and are never touched.
    for (int i = 1; i < route_count - 1; ++i) {
        if ((route_side[i].flags & SIDE_INSERTED) == 0) continue;
        if (std::memcmp(route_wpt[i].via, VIA_DIRECT, sizeof route_wpt[i].via) == 0) continue;
        if (redundant(i)) route_side[i].flags |= SIDE_STRIP;
    }
    delete_flagged(SIDE_STRIP);
    route_recompute_legs();
}
