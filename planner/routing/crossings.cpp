// Longitudinal crossings of one leg.
#include "planner/routing/crossings.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "geo/geodesy.h"
#include "navdb/path.h"
#include "navdb/record.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"

namespace {

constexpr int64_t HALF_TURN = 180LL * COORD_PER_DEGREE;
constexpr int64_t FULL_TURN = 360LL * COORD_PER_DEGREE;

// Division that rounds toward minus infinity, so that meridians are found the same way
// on both sides of 0.
int64_t floor_div(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// A longitude brought into -180 exclusive .. 180 inclusive.
int32_t wrap(int64_t lon) {
    while (lon > HALF_TURN) lon -= FULL_TURN;
    while (lon <= -HALF_TURN) lon += FULL_TURN;
    return static_cast<int32_t>(lon);
}

// The end longitude of the leg seen from its start, the short way round: it may lie
// beyond 180 in either direction.
int64_t unwrapped_end(int32_t from, int32_t to) {
    int64_t delta = int64_t(to) - from;
    if (delta > HALF_TURN) delta -= FULL_TURN;
    if (delta < -HALF_TURN) delta += FULL_TURN;
    return int64_t(from) + delta;
}

// The crossings in unwrapped longitudes, flying order.
std::vector<int64_t> meridians(int32_t from, int32_t to, int32_t step) {
    std::vector<int64_t> out;
    const int64_t s = std::llabs(step);
    if (s == 0) return out;
    const int64_t end = unwrapped_end(from, to);
    if (end < from) {
        // Eastwards: from the start's own meridian down, the end's excluded.
        for (int64_t m = floor_div(from, s) * s; end < m; m -= s) out.push_back(m);
    } else {
        // Westwards: from the first meridian past the start up, the end's included.
        for (int64_t m = floor_div(from, s) * s + s; end >= m; m += s) out.push_back(m);
    }
    return out;
}

// The latitude (internal units) where the great circle through the two points meets
// meridian m; all longitudes in the same unwrapped frame.
int32_t latitude_at(int32_t lat1, int64_t lon1, int32_t lat2, int64_t lon2, int64_t m) {
    const double p1 = lat1 * MAS_TO_RAD, p2 = lat2 * MAS_TO_RAD;
    const double l1 = double(lon1) * MAS_TO_RAD, l2 = double(lon2) * MAS_TO_RAD;
    const double x = double(m) * MAS_TO_RAD;
    const double lat = std::atan(
        (std::tan(p2) * std::sin(x - l1) - std::tan(p1) * std::sin(x - l2)) / std::sin(l2 - l1));
    return static_cast<int32_t>(lat * RAD_TO_MAS);
}

// "-X075" west (and 0 and 180), "-E010" east.
void crossing_ident(char ident[IDENT_LEN], int32_t lon) {
    const long degrees = lon / COORD_PER_DEGREE;
    char text[16];
    std::snprintf(text, sizeof text, "%s%03ld", lon < 0 && degrees != 0 ? "-E" : "-X",
                  std::labs(degrees) % 1000);
    field_set(ident, IDENT_LEN, text);
}

}  // namespace

const char* crossings_message(int16_t code) {
    switch (code) {
        case XING_BAD_STEP:
            return "Increment must be a number of degrees above 0";
        case XING_ROUTE_FULL:
            return ROUTE_FULL_MESSAGE;
        default:
            return "";
    }
}

int16_t crossings_parse_increment(const char* text, int32_t* step) {
    while (*text == ' ') ++text;
    char* end = nullptr;
    errno = 0;
    const double degrees = std::strtod(text, &end);
    if (end == text || errno != 0) return XING_BAD_STEP;
    while (*end == ' ') ++end;
    if (*end != '\0' || !std::isfinite(degrees) || degrees <= 0 || degrees > 360.0)
        return XING_BAD_STEP;
    const int32_t units = static_cast<int32_t>(degrees * COORD_PER_DEGREE);
    if (units <= 0) return XING_BAD_STEP;
    *step = units;
    return XING_OK;
}

int16_t crossings_insert(int a, int32_t step, const flight_params_state& flight,
                         int32_t* inserted) {
    const uint16_t altitude = flight.operating_altitude;
    if (inserted) *inserted = 0;
    if (a < 0 || a + 1 >= route_count) return XING_NO_LEG;
    if (step <= 0) return XING_BAD_STEP;
    const waypoint from = route_wpt[a];
    const waypoint to = route_wpt[a + 1];
    const int64_t end = unwrapped_end(from.lon, to.lon);
    // Counted before anything changes: a leg whose points do not all fit is refused.
    const int64_t room = ROUTE_CAPACITY - route_count;
    // At least this many meridians lie between the ends; a leg that cannot hold them
    // is refused before any list of them is made.
    if (std::llabs(end - from.lon) / step - 1 > room) return XING_ROUTE_FULL;
    // A meridian through either end would make a leg of no length, whose course
    // means nothing: the end itself marks that crossing.
    std::vector<int64_t> ms = meridians(from.lon, to.lon, step);
    std::erase_if(ms, [&](int64_t m) { return m == from.lon || m == end; });
    if (int64_t(ms.size()) > room) return XING_ROUTE_FULL;
    int at = a;
    for (int64_t m : ms) {
        route_open_slot(at);
        ++at;
        waypoint& w = route_wpt[at];
        const int32_t lon = wrap(m);
        crossing_ident(w.ident, lon);
        std::memcpy(w.fac, "UX ", 3);
        field_set(w.name, sizeof w.name, "Longitudinal xing");
        w.lat = latitude_at(from.lat, from.lon, to.lat, end, m);
        w.lon = lon;
        w.altitude = altitude;
        w.alt_mark = 'D';
        std::memcpy(w.via, to.via, 6);
        // Every part of the leg is flown on the same airway, above the same MEA.
        w.mea = to.mea;
        route_side[at].flags |= SIDE_INSERTED;
        route_set_model_variation(w);
        route_assign_reference(at, altitude);
        // The entry after it is always the leg's end, flown on the same airway.
        std::memcpy(route_wpt[at + 1].via, to.via, 6);
    }
    if (inserted) *inserted = static_cast<int32_t>(ms.size());
    return XING_OK;
}
