// The navigation log computation: wind triangle, cruise and climb legs, top of climb.
#include "planner/flight/navlog.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "geo/geodesy.h"
#include "planner/flight/aircraft.h"
#include "planner/state/route_table.h"

namespace {

struct end_wind {
    bool present;
    int16_t dir;
    int16_t speed;
};

end_wind wind_at(int k) {
    const waypoint& w = route_wpt[k];
    if (w.wind_dir == -1) return {false, -1, 0};
    return {true, w.wind_dir, w.wind_speed > 0 ? w.wind_speed : int16_t(0)};
}

// Wind of leg i as direction and speed; a wind at one end only holds for the whole leg.
// A computed point lies on the leg and has no wind of its own, so the real points at the
// leg's ends are taken (a leg may hold a top of climb and a top of descent).
end_wind leg_wind(int i) {
    end_wind a = wind_at(route_real_start(i));
    end_wind b = wind_at(route_real_end(i));
    if (!a.present) return b.present ? b : end_wind{false, -1, 0};
    if (!b.present) return a;
    int d1 = a.dir;
    int d2 = b.dir;
    if (d1 - d2 > 180)
        d2 += 360;
    else if (d1 - d2 < -180)
        d1 += 360;
    return {true, norm360_int(int16_t((d1 + d2) / 2)), int16_t((a.speed + b.speed) / 2)};
}

// Stores groundspeed, ETE of leg i and the ETA at i+1. Returns the leg's time in whole
// seconds for the fuel, or -1 when the leg cannot be flown.
double store_leg_time(int i, float groundspeed) {
    waypoint& w = route_wpt[i];
    double seconds = -1.0;
    if (groundspeed >= NAVLOG_MIN_GROUNDSPEED) {
        w.groundspeed = groundspeed;
        seconds = std::trunc(w.distance * 3600.0 / groundspeed + 0.5);
        // A damaged distance (from a route file) gives no time rather than garbage.
        if (!(seconds >= 0.0 && std::isfinite(seconds))) seconds = -1.0;
        w.ete = seconds >= 0.0 && seconds < NAVLOG_NO_TIME ? uint16_t(seconds) : NAVLOG_NO_TIME;
    } else {
        w.groundspeed = 0.0f;
        w.ete = NAVLOG_NO_TIME;
    }
    if (i == 0) w.eta = 0;
    // Times saturate instead of wrapping: an unknown time makes every later ETA unknown.
    uint32_t eta = uint32_t(w.eta) + w.ete;
    bool unknown = w.eta == NAVLOG_NO_TIME || w.ete == NAVLOG_NO_TIME || eta >= NAVLOG_NO_TIME;
    route_wpt[i + 1].eta = unknown ? NAVLOG_NO_TIME : uint16_t(eta);
    return seconds;
}

void store_leg_fuel(int i, double fuel, float wca) {
    route_wpt[i + 1].fuel = float(fuel);
    route_side[i + 1].total_fuel = route_side[i].total_fuel + route_wpt[i + 1].fuel;
    route_side[i + 1].wca = wca;
}

bool positive(float v) {
    return std::isfinite(v) && v > 0.0f;
}

// The standard climb gives a climb model only with positive time, distance and gain.
bool climb_model_usable() {
    return positive(aircraft.climb_time) && positive(aircraft.climb_distance) &&
           positive(aircraft.climb_altitude);
}

// The altitude reached at the start of the leg being computed, and whether the descent
// to the destination has begun (after a top of descent, or from the top of a last leg
// too short to reach the cruise altitude and come down again); set afresh at the start
// of every calculation.
struct navlog_pass_state {
    uint16_t flight_altitude = 0;
    bool descending = false;
} navlog_pass;

uint16_t& flight_altitude = navlog_pass.flight_altitude;
bool& descending = navlog_pass.descending;

// Inserts a computed point d nm along leg i, at `altitude`: the top of climb ("**TOC",
// "*TC") or of descent ("**TOD", "*TD"). It lies on the same airway leg as the point
// after it.
void insert_computed(int i, double d, uint16_t altitude, const char* ident, const char* fac) {
    route_open_slot(i);
    waypoint& from = route_wpt[i];
    waypoint& p = route_wpt[i + 1];
    const waypoint& to = route_wpt[i + 2];
    p.true_course = from.true_course;
    p.distance = from.distance - d;
    from.distance = d;
    std::memcpy(p.ident, ident, 5);
    std::memcpy(p.ref_ident, ident, 5);
    std::memcpy(p.fac, fac, 3);
    route_side[i + 1].flags |= SIDE_INSERTED;
    std::memcpy(p.via, to.via, 6);
    p.mea = to.mea;
    geo_point at = gc_project(from.lat, from.lon, from.true_course, d);
    p.lat = at.lat;
    p.lon = at.lon;
    p.altitude = altitude;
}

// True when leg i ends at the destination, the one point of the route where the
// aircraft lands; an airport in mid-route is flown over.
bool ends_at_destination(int i) {
    return i + 2 == route_count;
}

// The altitude the last leg descends to, 1000 ft above the destination's field
// elevation; false when the destination has no field elevation (not an airport).
bool descent_floor(uint16_t& floor) {
    const waypoint& dest = route_wpt[route_count - 1];
    if (dest.alt_mark != 'H') return false;
    floor = uint16_t(std::min(65535, dest.altitude + NAVLOG_PATTERN_HEIGHT));
    return true;
}

// Feet lost per nm descending at `groundspeed`; 0 when the leg cannot be flown.
double descent_gradient(float groundspeed) {
    return groundspeed >= NAVLOG_MIN_GROUNDSPEED ? NAVLOG_DESCENT_RATE * 60.0 / groundspeed : 0.0;
}

// The cruise groundspeed of leg i in its wind, for the descent that is flown at cruise
// speed.
float cruise_groundspeed(int i, const end_wind& wind) {
    float wca;
    return wind_triangle(wca, wind.dir, wind.speed, float(route_wpt[i].true_course), true_airspeed);
}

// The true airspeed leg i is flown at in cruise: the route's, unless the leg has its own.
float cruise_tas(const waypoint& w) {
    return w.tas_mark == 'D' || w.tas_mark == 'C' ? true_airspeed : w.tas;
}

// Seconds the legs after leg i take at cruise speed to the destination; -1 when one of
// them cannot be flown.
double seconds_after(int i) {
    double seconds = 0.0;
    for (int k = i + 1; k + 1 < route_count; ++k) {
        const end_wind wind = leg_wind(k);
        float wca;
        const float groundspeed = wind_triangle(
            wca, wind.dir, wind.speed, float(route_wpt[k].true_course), cruise_tas(route_wpt[k]));
        if (groundspeed < NAVLOG_MIN_GROUNDSPEED) return -1.0;
        seconds += route_wpt[k].distance * 3600.0 / groundspeed;
    }
    return seconds;
}

// The point at the end of leg i, flown going down for `seconds`, is reached that much
// lower, never below the floor; like a point in the climb it is marked 'C' until the
// next calculation. A fixed altitude ('H', the destination's field) is not changed.
void descend_to_next(int i, double seconds) {
    uint16_t floor = 0;
    if (!descent_floor(floor) || flight_altitude <= floor) return;
    const double lower = flight_altitude - seconds / 60.0 * NAVLOG_DESCENT_RATE;
    flight_altitude = uint16_t(std::max(double(floor), std::trunc(lower)));
    waypoint& next = route_wpt[i + 1];
    if (next.alt_mark != 'H') {
        next.altitude = flight_altitude;
        next.alt_mark = 'C';
    }
}

}  // namespace

int16_t leg_wind_dir(int i) {
    return leg_wind(i).dir;
}
int16_t leg_wind_speed(int i) {
    return leg_wind(i).speed;
}

float wind_triangle(float& wca, int16_t wind_dir, int16_t wind_speed, float course, float tas) {
    wca = 0.0f;
    if (wind_dir == -1) {
        wind_dir = 0;
        wind_speed = 0;
    }
    if (!positive(tas)) return 0.0f;
    double a = norm360(double(wind_dir) - course) * DEG_TO_RAD;
    double x = std::sin(a) * wind_speed / tas;
    // A crosswind component at or above the airspeed: the course cannot be held.
    if (!(x > -1.0 && x < 1.0)) return 0.0f;
    double beta = std::asin(x);
    double groundspeed = tas * std::cos(beta) - wind_speed * std::cos(a);
    // Adding +0 turns the -0 that asin gives for a calm "on the left" into 0: the display
    // would show it as "-0".
    wca = float(beta * RAD_TO_DEG) + 0.0f;
    return groundspeed > 0.0 ? float(groundspeed) : 0.0f;
}

void cruise_leg(int i) {
    waypoint& w = route_wpt[i];
    if (w.tas_mark == 'D' || w.tas_mark == 'C') {
        w.tas = true_airspeed;
        w.tas_mark = 'D';
    }
    end_wind wind = leg_wind(i);
    float wca;
    float groundspeed = wind_triangle(wca, wind.dir, wind.speed, float(w.true_course), w.tas);
    // The flight goes down to the destination at the cruise speed: the top of descent is
    // where that descent must begin, on the leg where the time still to fly first falls
    // below the time the descent takes.
    uint16_t floor = 0;
    // Seconds of this leg flown going down: all of it once the descent has begun.
    double down_seconds = descending ? -1.0 : 0.0;  // -1: the whole leg
    if (!descending && descent_floor(floor) && flight_altitude > floor) {
        const double descent = (flight_altitude - floor) / NAVLOG_DESCENT_RATE * 60.0;
        const double after = ends_at_destination(i) ? 0.0 : seconds_after(i);
        if (after >= 0.0 && descent > after) {
            descending = true;
            // Nm of this leg flown going down; a leg the aircraft cannot fly is all of it.
            double down = groundspeed >= NAVLOG_MIN_GROUNDSPEED
                              ? (descent - after) / 3600.0 * groundspeed
                              : w.distance;
            if (down >= w.distance)
                down_seconds = -1.0;
            else if (route_count < ROUTE_CAPACITY)
                insert_computed(i, w.distance - down, flight_altitude, "**TOD", "*TD");
            else
                down_seconds = descent - after;  // a full table has no room for the point
        }
    }
    double seconds = store_leg_time(i, groundspeed);
    if (seconds >= 0.0 && down_seconds != 0.0)
        descend_to_next(i, down_seconds < 0.0 ? seconds : std::min(seconds, down_seconds));
    store_leg_fuel(i, seconds >= 0.0 ? seconds / 3600.0 * cruise_fuel_burn : 0.0, wca);
}

void climb_leg(int i) {
    if (!climb_model_usable()) {
        cruise_leg(i);
        return;
    }
    const float climb_tas = aircraft.climb_distance / aircraft.climb_time * 60.0f;
    const float rate = aircraft.climb_altitude / aircraft.climb_time;  // feet per minute
    end_wind wind = leg_wind(i);
    float wca;
    float groundspeed =
        wind_triangle(wca, wind.dir, wind.speed, float(route_wpt[i].true_course), climb_tas);

    // Every climb goes towards the cruise altitude, whatever lies on the way.
    const uint16_t here = flight_altitude;
    const uint16_t target = operating_altitude;
    const double needed = double(target) - here;
    const double length = route_wpt[i].distance;
    // Without groundspeed the aircraft gains nothing along the leg.
    double reachable = 0.0;
    double gradient = 0.0;  // feet per nm
    if (groundspeed >= NAVLOG_MIN_GROUNDSPEED) {
        gradient = rate * 60.0 / groundspeed;
        reachable = length * gradient;
    }
    // The flight must leave room to go down again: where the climb meets the descent to
    // the destination before the cruise altitude, that meeting point is the top. The
    // descent line rises from the floor at the destination by the descent rate for every
    // second still to fly at cruise speed, over the legs after this one too.
    uint16_t floor = 0;
    double top_at = gradient > 0.0 ? needed / gradient : 0.0;
    uint16_t top = target;
    bool peak = false;
    if (gradient > 0.0 && descent_floor(floor)) {
        const double after = ends_at_destination(i) ? 0.0 : seconds_after(i);
        const double down_gradient = descent_gradient(cruise_groundspeed(i, wind));
        if (after >= 0.0 && down_gradient > 0.0) {
            // The highest altitude at the end of this leg the descent still comes down from.
            const double ceiling = floor + after / 60.0 * NAVLOG_DESCENT_RATE;
            const double x = (ceiling - here + down_gradient * length) / (gradient + down_gradient);
            if (x < top_at && x < length) {
                peak = true;
                top_at = std::max(x, 0.0);
                top = uint16_t(std::trunc(here + gradient * top_at));
            }
        }
    }
    if (peak && top_at <= 0.0) {
        // Already as high as the descent allows: the whole leg goes down.
        descending = true;
        cruise_leg(i);
        return;
    }
    if (peak) {
        descending = true;
        flight_altitude = top;
        if (top_at > 0.0 && top_at < length && route_count < ROUTE_CAPACITY) {
            insert_computed(i, top_at, top, "**TOC", "*TC");
            // Below the cruise altitude: the top is reached climbing.
            route_wpt[i + 1].alt_mark = 'C';
        }
    } else if (reachable < needed) {
        waypoint& next = route_wpt[i + 1];
        flight_altitude = uint16_t(std::trunc(here + reachable));
        // A fixed altitude ('H', an airport's field elevation) is not changed.
        if (next.alt_mark != 'H') {
            next.altitude = flight_altitude;
            next.alt_mark = 'C';
        }
    } else {
        flight_altitude = target;
        // A full table gets no top-of-climb point; the climb still ends on this leg.
        if (gradient > 0.0 && route_count < ROUTE_CAPACITY)
            insert_computed(i, top_at, target, "**TOC", "*TC");
    }

    waypoint& w = route_wpt[i];
    w.tas = climb_tas;
    w.tas_mark = 'C';
    double seconds = store_leg_time(i, groundspeed);
    double fuel = seconds >= 0.0 ? aircraft.climb_fuel * seconds / aircraft.climb_time / 60.0 : 0.0;
    store_leg_fuel(i, fuel, wca);
}

void navlog_calculate() {
    route_remove_computed();
    for (int i = 0; i < route_count; ++i) {
        waypoint& w = route_wpt[i];
        if (w.alt_mark == 'C' || w.alt_mark == 'D') {
            w.alt_mark = 'D';
            w.altitude = operating_altitude;
        }
    }
    if (route_count == 0) return;
    route_wpt[0].fuel = aircraft.runup_fuel;
    route_side[0].total_fuel = aircraft.runup_fuel;
    // The flight starts at the departure point's altitude (an airport's field elevation)
    // and climbs until it reaches the cruise altitude; only the last point is a landing.
    flight_altitude = route_wpt[0].altitude;
    descending = false;
    // The count is read anew for every leg: a climb or a descent may insert a point.
    for (int i = 0; i < route_count - 1; ++i) {
        if (!descending && flight_altitude < operating_altitude)
            climb_leg(i);
        else
            cruise_leg(i);
    }
}

bool navlog_leg_unflyable(int i) {
    return i >= 0 && i + 1 < route_count && route_wpt[i].groundspeed < NAVLOG_MIN_GROUNDSPEED;
}
