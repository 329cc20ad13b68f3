// RNAV waypoint routing: the VOR table, the walk over the legs and the greedy
// placement of one waypoint by the parameter rows.
#include "planner/routing/rnav_route.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "formats/config.h"
#include "geo/geodesy.h"
#include "navdb/data_view.h"
#include "navdb/navdb.h"
#include "navdb/record.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"

// max_2vr max_leg min_leg max_rho no_t use_cls use_far enf_h wp_goal
const rnav_param_row rnav_params[RNAV_PARAM_ROWS] = {
    {0, 60, 20, 8, 1, 1, 1, 1, 60},   {0, 60, 20, 30, 1, 1, 1, 1, 60},
    {0, 80, 20, 8, 1, 1, 1, 1, 60},   {0, 80, 20, 30, 1, 1, 1, 1, 60},
    {0, 80, 20, 40, 1, 1, 1, 1, 60},  {0, 80, 20, 80, 1, 1, 1, 1, 60},
    {40, 80, 15, 40, 1, 1, 1, 0, 60}, {50, 80, 15, 40, 1, 1, 1, 0, 60},
    {60, 80, 15, 40, 1, 1, 1, 0, 60}, {100, 260, 10, 80, 1, 1, 1, 0, 60},
};

namespace {

constexpr uint8_t OUT_OF_SERVICE = NAV_FLAG_OTS_I | NAV_FLAG_OTS_II;

// The angle between two directions, 0 .. 180 degrees.

// The distance the point of entry i, defined from its reference VOR, stays in that
// VOR's reach flying back along the leg that ends there. The radial is true, as the
// course is, so that the triangle's angle is the real one.
double reference_reach(const waypoint& w, double leg_course, uint16_t altitude) {
    return dist_to_service_edge(w.radial, norm360(leg_course + 180.0), w.ref_dist,
                                rnav_range(w.ref_fac, altitude));
}

// The number of a placed waypoint into a 5-character identifier.
void set_ident(char ident[5], const char* prefix, int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%s%02d", prefix, n % 100);
    std::memset(ident, ' ', 5);
    std::memcpy(ident, text, std::min<std::size_t>(5, std::strlen(text)));
}

// The identifier of a placed waypoint, unique within the route, so that a pilot, a
// flight plan and a route file can tell every point from the others. The row's number
// n when it is free; else n + 10, n + 20, ... within the same pass (00-49 for the high
// pass, 50-99 for the other), so that the last digit still names the row; else any
// free number of the pass.
void set_unique_ident(char ident[5], const char* prefix, int n) {
    // `ident` belongs to the new entry, which is in the route: the candidates are made
    // apart from it.
    const int base = n < 50 ? 0 : 50;
    char candidate[5];
    auto take = [&](int number) {
        set_ident(candidate, prefix, number);
        if (route_has_ident(candidate)) return false;
        std::memcpy(ident, candidate, 5);
        return true;
    };
    for (int number = n; number < base + 50; number += 10)
        if (take(number)) return;
    for (int number = base; number < base + 50; ++number)
        if (take(number)) return;
    // Every number of the pass is taken (a route holds 100 points): the row's own.
    set_ident(ident, prefix, n);
}

// Inserts the waypoint of VOR v after entry e (room is known to be there).
void insert_waypoint(const rnav_vor& v, int e, double rho, int n, uint16_t altitude) {
    const geo_point p = gc_project(v.lat, v.lon, v.radial, rho);
    route_open_slot(e);
    waypoint& w = route_wpt[e + 1];
    std::memcpy(route_wpt[e + 2].via, VIA_DIRECT, 6);
    nav_record rec{};
    if (ap_view_read_ptr(rec, v.rec_ptr) == 0) {
        std::memcpy(w.name, rec.name, sizeof w.name);
        w.freq = rec.freq;
    }
    route_side[e + 1].flags |= SIDE_INSERTED;
    const double range = rnav_range(v.type, altitude);
    if (rho < RNAV_AT_VOR) {
        set_unique_ident(w.ident, "*VR", n);
        std::memcpy(w.fac, v.type, 3);
        std::memcpy(w.ref_fac, v.type, 3);
        w.ref_var = v.variation;
        w.lat = v.lat;
        w.lon = v.lon;
        std::memcpy(w.ref_ident, v.ident, 5);
        w.range = range;
    } else {
        set_unique_ident(w.ident, "*RN", n);
        std::memcpy(w.fac, "R  ", 3);
        std::memcpy(w.ref_fac, v.type, 3);
        w.lat = p.lat;
        w.lon = p.lon;
        std::memset(w.ref_ident, ' ', 5);
        std::memcpy(w.ref_ident, v.ident, 3);
        w.radial = static_cast<float>(v.radial);
        w.ref_dist = static_cast<float>(rho);
        w.ref_var = v.variation;
    }
    w.altitude = altitude;
    w.alt_mark = 'D';
    route_set_leg(e);
    route_set_leg(e + 1);
    if (rho >= RNAV_AT_VOR) w.range = dist_to_service_edge(v.radial, w.true_course, rho, range);
}

// Some point of `route` has the identifier.
bool on_route(const route_table_state& route, const char ident[5]) {
    for (int k = 0; k < route.count; ++k)
        if (std::memcmp(route.wpt[k].ident, ident, 5) == 0) return true;
    return false;
}

}  // namespace

double rnav_range(const char type[3], uint16_t altitude, double minimum) {
    return service_range(minimum, type, altitude);
}

int16_t rnav_load(rnav_table& t, const route_table_state& route) {
    t.count = 0;
    if (t.capacity <= 0 || t.vors == nullptr) return RNAV_NO_TABLE;
    if (route.count == 0) return RNAV_EMPTY;
    int32_t lat_min = route.wpt[0].lat, lat_max = lat_min;
    int32_t lon_min = route.wpt[0].lon, lon_max = lon_min;
    for (int k = 1; k < route.count; ++k) {
        lat_min = std::min(lat_min, route.wpt[k].lat);
        lat_max = std::max(lat_max, route.wpt[k].lat);
        lon_min = std::min(lon_min, route.wpt[k].lon);
        lon_max = std::max(lon_max, route.wpt[k].lon);
    }
    const int32_t lat_lo = (lat_min - RNAV_BOX_MARGIN) / ID1_COORD_DIV;
    const int32_t lat_hi = (lat_max + RNAV_BOX_MARGIN) / ID1_COORD_DIV;
    const int32_t lon_lo = (lon_min - RNAV_BOX_MARGIN) / ID1_COORD_DIV;
    const int32_t lon_hi = (lon_max + RNAV_BOX_MARGIN) / ID1_COORD_DIV;
    ap_view_refresh();
    const auto id1 = ap_id1();
    const int32_t records = std::min<int32_t>(static_cast<int32_t>(id1.size()), AP_MAX_RECORDS);
    for (int32_t i = 0; i < records; ++i) {
        const id1_entry& e = id1[i];
        if (e.fac[0] != 'V' || e.fac[1] == ' ') continue;
        if (e.lat < lat_lo || e.lat > lat_hi || e.lon < lon_lo || e.lon > lon_hi) continue;
        nav_record rec{};
        if (ap_view_read_ptr(rec, ap_nav_ptr(i)) != 0) continue;
        if (rec.status == 'd' || (rec.flags & OUT_OF_SERVICE) != 0) continue;
        if (on_route(route, rec.ident)) continue;
        if (t.count >= t.capacity) {
            t.count = 0;
            return RNAV_TABLE_FULL;
        }
        rnav_vor& v = t.vors[t.count++];
        v = rnav_vor{};
        std::memcpy(v.ident, rec.ident, 5);
        std::memcpy(v.type, rec.fac, 3);
        v.elevation = rec.elev;
        v.lat = rec.lat;
        v.lon = rec.lon;
        v.variation = rec.var;
        v.rec_ptr = ap_nav_ptr(i);
        v.flags = rec.flags;
    }
    return RNAV_OK;
}

int rnav_place_waypoint(rnav_table& t, int e, uint16_t altitude, const config_block& settings) {
    if (e < 0 || e + 1 >= route_count) return 0;
    const waypoint& start = route_wpt[e];
    const double C = start.true_course;
    const double D = start.distance;
    bool high = altitude >= RNAV_HIGH_MODE_ALTITUDE;
    const double leg_factor = altitude < RNAV_HIGH_ALTITUDE ? 1.0 : RNAV_HIGH_LEG_FACTOR;
    const double W = settings.slant_range_corr ? RNAV_SLANT_DIVISOR : RNAV_NO_SLANT_DIVISOR;
    int32_t best = -1;
    double best_along = 0, best_rho = 0;
    for (int32_t k = 0; k < t.count; ++k) t.vors[k].state = RNAV_UNSEEN;

    bool skip_height_test = false;
    for (int k = 0; k < RNAV_PARAM_ROWS; ++k) {
        const rnav_param_row& row = rnav_params[k];
        if (!skip_height_test && row.max_rho < altitude / W) continue;
        skip_height_test = false;
        if (high && row.enf_h == 0) {
            // The high pass is over: every row again without the high-class rule.
            high = false;
            k = -1;
            skip_height_test = true;
            continue;
        }
        for (int32_t j = 0; j < t.count; ++j) {
            rnav_vor& v = t.vors[j];
            if (v.state == RNAV_REJECTED || v.state == RNAV_BEHIND) continue;
            if (row.no_t && v.type[2] == 'T') continue;
            if (row.enf_h && high && v.type[2] != 'H' && !(v.flags & NAV_FLAG_HIGH_STRUCT))
                continue;
            if (v.lat == start.lat && v.lon == start.lon) {
                v.state = RNAV_REJECTED;
                continue;
            }
            if (v.state == RNAV_UNSEEN) {
                const gc_leg to_vor = gc_course_distance(start.lat, start.lon, v.lat, v.lon);
                v.course = to_vor.course;
                v.distance = to_vor.distance;
                const double diff = C - v.course;
                const double alpha = angle_between(C, v.course);
                if (alpha > RNAV_MAX_OFF_COURSE) {
                    v.state = RNAV_BEHIND;
                    continue;
                }
                if (v.distance > RNAV_MAX_DISTANCE) {
                    v.state = RNAV_REJECTED;
                    continue;
                }
                // The bearing from the VOR to the foot of its perpendicular on the leg,
                // on the side of the leg the VOR lies, rounded to ten degrees magnetic.
                const double beta = 90.0 - alpha;
                const bool left =
                    (diff < 0 && std::fabs(diff) < 180) || (diff >= 0 && std::fabs(diff) >= 180);
                const double foot =
                    norm360(left ? v.course + beta + 180.0 : v.course - beta + 180.0);
                double magnetic = add_variation(foot, v.variation);
                magnetic = std::trunc((magnetic + 5.0) / 10.0) * 10.0;
                v.radial = add_variation(magnetic, static_cast<int8_t>(-v.variation));
                v.state = RNAV_SEEN;
            }
            const double reach = rnav_range(v.type, altitude, row.max_2vr);
            if (v.distance > reach) continue;
            // The radial meets the leg: the law of sines in the triangle start - VOR -
            // waypoint.
            const double u = angle_between(v.course, C) * DEG_TO_RAD;
            const double w = angle_between(v.radial, C) * DEG_TO_RAD;
            if (std::sin(w) < 1e-9) continue;  // a radial along the leg never meets it
            const double along = v.distance * std::sin(PI - u - w) / std::sin(w);
            const double rho = v.distance * std::sin(u) / std::sin(w);
            // Without the correction every point passes, also one right over the VOR.
            if (slant_range_corr && std::fabs(double(altitude) - v.elevation) / W > rho) {
                v.state = RNAV_REJECTED;
                continue;
            }
            if (rho > std::min(row.max_rho, reach)) continue;
            if (along >= D) {
                v.state = RNAV_REJECTED;
                continue;
            }
            if (along > row.max_leg * leg_factor || along < row.min_leg) continue;
            if (along > best_along) {
                best = j;
                best_along = along;
                best_rho = rho;
            }
        }
        if (best >= 0 &&
            std::memcmp(t.vors[best].ident, route_wpt[e + 1].ref_ident, IDENT_LEN) != 0) {
            if (route_count >= ROUTE_CAPACITY) return -RNAV_ROUTE_FULL;
            insert_waypoint(t.vors[best], e, best_rho, k + (high ? 0 : 50), altitude);
            return 1;
        }
    }
    return 0;
}

int16_t rnav_walk_legs(rnav_table& t, const flight_params_state& flight,
                       const config_block& settings, int32_t* inserted) {
    if (inserted) *inserted = 0;
    const uint16_t altitude = flight.operating_altitude;
    const int16_t force_distance = settings.force_wpt_distance;
    const double target = altitude < RNAV_HIGH_MODE_ALTITUDE ? TARGETWP
                          : altitude < RNAV_HIGH_ALTITUDE    ? TARGETWP_M
                                                             : TARGETWP_H;
    // The count is read anew on every round: a leg split by a new waypoint goes on
    // as the leg from that waypoint.
    for (int i = 0; i + 1 < route_count; ++i) {
        const waypoint& from = route_wpt[i];
        waypoint& to = route_wpt[i + 1];
        const double D = from.distance;
        const double r_to = rnav_range(to.fac, altitude);
        double reach = 0;
        if (from.fac[0] == 'V') {
            const double r_from = rnav_range(from.fac, altitude);
            if (to.fac[0] == 'V') {
                const double covered = r_to * VORfac + r_from;
                if (std::min<double>(force_distance, covered) > D) continue;
            }
            // A leg that leaves a VOR is covered by it at first, whatever it ends at.
            reach = r_from;
        }
        switch (to.fac[0]) {
            case 'N':
            case 'V':
                reach += r_to;
                break;
            case 'A':
            case 'I':
            case 'P':
            case 'R':
            case 'U':
            case 'W':
            case 'X':
                if (to.ref_ident[0] != ' ') {
                    to.range = reference_reach(to, from.true_course, altitude);
                    reach += to.range;
                }
                break;
            default:
                break;
        }
        const double x = std::max<double>(force_distance, std::min(target, reach));
        if (x >= D) continue;
        const int placed = rnav_place_waypoint(t, i, altitude, settings);
        if (placed < 0) return RNAV_ROUTE_FULL;
        if (placed > 0 && inserted) ++*inserted;
    }
    return RNAV_OK;
}
