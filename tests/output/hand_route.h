// Route entries made by hand for the chart's tests: a point where the test wants it,
// with no database record behind it.
#pragma once

#include <cstdint>
#include <cstring>

#include "formats/waypoint.h"
#include "navdb/record.h"
#include "planner/state/route_table.h"

namespace chart_test {

constexpr int32_t DEG = COORD_PER_DEGREE;

// Puts entry i: position in degrees, identifier, facility type and the course of the
// leg leaving it; the route grows to hold it.
inline void put_entry(int i, double lat, double lon, const char* ident, const char* fac,
                      double course) {
    waypoint& w = route_wpt[i];
    waypoint_blank(w);
    std::memset(w.ident, ' ', 5);
    std::memcpy(w.ident, ident, std::strlen(ident));
    std::memset(w.fac, ' ', 3);
    std::memcpy(w.fac, fac, std::strlen(fac));
    std::memset(w.ref_ident, ' ', 5);
    w.lat = int32_t(lat * DEG);
    w.lon = int32_t(lon * DEG);
    w.true_course = course;
    route_side[i].rec_ptr = -1;
    if (i + 1 > route_count) route_count = int16_t(i + 1);
}

}  // namespace chart_test
