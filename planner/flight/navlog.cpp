// The navigation log computation: wind triangle, cruise, climb and descent parts, top of
// climb and top of descent.
#include "planner/flight/navlog.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "geo/geodesy.h"
#include "geo/magvar.h"
#include "planner/flight/aircraft.h"
#include "planner/state/route_table.h"

namespace {

struct end_wind {
    bool present;
    double dir;    // degrees true the wind blows from; -1 none
    double speed;  // knots
};

end_wind wind_at(const waypoint& w) {
    if (w.wind_dir == -1) return {false, -1, 0};
    return {true, double(w.wind_dir), w.wind_speed > 0 ? double(w.wind_speed) : 0.0};
}

// Wind of leg i as direction and speed: the mean of the winds at its two real ends,
// taken as vectors (a calm end is a wind of no speed and halves the other); a wind at one end only
// holds for the whole leg. A computed point lies on the leg and has no wind of its own,
// so the real points at the leg's ends are taken (a leg may hold a top of climb and a
// top of descent).
end_wind mean_wind(const end_wind& a, const end_wind& b) {
    if (!a.present) return b.present ? b : end_wind{false, -1, 0};
    if (!b.present) return a;
    const double east =
        (a.speed * std::sin(a.dir * DEG_TO_RAD) + b.speed * std::sin(b.dir * DEG_TO_RAD)) / 2;
    const double north =
        (a.speed * std::cos(a.dir * DEG_TO_RAD) + b.speed * std::cos(b.dir * DEG_TO_RAD)) / 2;
    const double speed = std::hypot(east, north);
    // Opposite winds of one speed cancel: calm, not a direction made of rounding.
    if (speed < 1e-9) return {true, 0, 0};
    return {true, norm360(std::atan2(east, north) * RAD_TO_DEG), speed};
}

end_wind leg_wind(const route_table_state& rt, int i) {
    return mean_wind(wind_at(rt.wpt[route_real_start(rt, i)]),
                     wind_at(rt.wpt[route_real_end(rt, i)]));
}

bool positive(float v) {
    return std::isfinite(v) && v > 0.0f;
}

// Seconds the legs after each leg take at cruise speed to the destination, for the
// descent. The figure has always been the sum of the later legs taken from the nearest
// one on; taking it afresh for every leg made the log grow with the square of its legs.
// The legs' times are taken once per pass and summed once from the destination back:
// that sum differs from the figure by rounding only (well inside AFTER_ROUNDING), so a
// decision it makes by more than that is the one the figure makes, and the figure itself
// is summed only where a decision is that close and where the descent begins. Legs are
// counted from the end (1 = the leg into the destination), which a point inserted
// before them does not change.
constexpr double AFTER_ROUNDING = 1e-9;  // relative; rounding over 100 legs is ~1e-14

// Cruise seconds of each leg, counted from the end, and their sums from the destination.
struct time_to_destination {
    double leg[ROUTE_CAPACITY];       // cruise seconds of the leg; -1 when it cannot be flown
    double from_end[ROUTE_CAPACITY];  // legs 1..r summed from the destination; -1 as above
};

// One calculation over the table it is handed: the altitude reached at the start of the
// leg being computed, whether the descent to the destination has begun (after a top of
// descent, or from the top of a last leg too short to reach the cruise altitude and
// come down again), and the times to the destination.
struct navlog_pass {
    route_table_state& rt;
    const flight_params_state& fp;
    const aircraft_record& ac;
    const winds_forecast_state& fc;
    uint16_t flight_altitude = 0;
    bool descending = false;
    time_to_destination after_table{};

    // The wind of point j at `altitude` from the forecast; a point with no station near
    // keeps its own wind (a computed point has none).
    end_wind forecast_end(int j, double altitude) const {
        const waypoint& w = rt.wpt[j];
        const wind_value v = winds_forecast_at(fc, w.lat, w.lon, altitude);
        if (v.dir >= 0) return {true, double(v.dir), double(v.speed)};
        return wpt_is_computed(w) ? end_wind{false, -1, 0} : wind_at(w);
    }

    // The wind of part k (record k to k + 1) flown at `altitude`: with a forecast the
    // mean of its ends' forecast winds there, else the leg wind of the points.
    end_wind part_wind(int k, double altitude) const {
        if (!fc.loaded) return leg_wind(rt, k);
        return mean_wind(forecast_end(k, altitude), forecast_end(k + 1, altitude));
    }

    // The groundspeed of part k in `wind` at `tas`.
    float part_groundspeed(int k, const end_wind& wind, float tas) const {
        float wca;
        return wind_triangle(wca, wind.dir, wind.speed, float(rt.wpt[k].true_course), tas);
    }

    // The wind of part k flown going down from the altitude reached: at the mean of
    // where it starts and where it ends, the end found in the wind at the start.
    end_wind descent_wind(int k, float tas) const {
        const double start = flight_altitude;
        uint16_t floor = 0;
        if (!fc.loaded || !descent_floor(floor)) return part_wind(k, start);
        const float groundspeed = part_groundspeed(k, part_wind(k, start), tas);
        double end = floor;
        if (groundspeed >= NAVLOG_MIN_GROUNDSPEED)
            end = std::max(double(floor), start - rt.wpt[k].distance * 3600.0 / groundspeed / 60.0 *
                                                      NAVLOG_DESCENT_RATE);
        return part_wind(k, (start + end) / 2.0);
    }

    // The wind of climb part k from `here` towards `target` at `tas` and `rate` feet per
    // minute: at the mean of where the climb starts and where it ends on the part.
    end_wind climb_wind(int k, double here, double target, float tas, double rate) const {
        end_wind wind = part_wind(k, (here + target) / 2.0);
        if (!fc.loaded) return wind;
        const float groundspeed = part_groundspeed(k, wind, tas);
        if (groundspeed < NAVLOG_MIN_GROUNDSPEED) return wind;
        const double reached = here + rt.wpt[k].distance * rate * 60.0 / groundspeed;
        return reached < target ? part_wind(k, (here + reached) / 2.0) : wind;
    }

    // Every point shows the forecast wind at the altitude the aircraft has there: the
    // field elevation at the departure and the destination, the cruise altitude over an
    // airport in mid-route, the altitude of the log elsewhere.
    void show_forecast_winds() {
        if (!fc.loaded) return;
        for (int j = 0; j < rt.count; ++j) {
            waypoint& w = rt.wpt[j];
            const bool mid_airport = w.alt_mark == 'H' && j > 0 && j + 1 < rt.count;
            const wind_value v = winds_forecast_at(
                fc, w.lat, w.lon, mid_airport ? double(fp.operating_altitude) : double(w.altitude));
            if (v.dir < 0) continue;
            w.wind_dir = v.dir;
            w.wind_speed = v.speed;
        }
    }

    // Stores groundspeed, ETE of leg i and the ETA at i+1. Returns the leg's time in whole
    // seconds for the fuel, or -1 when the leg cannot be flown.
    double store_leg_time(int i, float groundspeed) {
        waypoint& w = rt.wpt[i];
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
        rt.wpt[i + 1].eta = unknown ? NAVLOG_NO_TIME : uint16_t(eta);
        return seconds;
    }

    void store_leg_fuel(int i, double fuel, float wca) {
        rt.wpt[i + 1].fuel = float(fuel);
        rt.side[i + 1].total_fuel = rt.side[i].total_fuel + rt.wpt[i + 1].fuel;
        rt.side[i + 1].wca = wca;
    }

    // The standard climb gives a climb model only with positive time, distance and gain.
    bool climb_model_usable() {
        return positive(ac.climb_time) && positive(ac.climb_distance) &&
               positive(ac.climb_altitude);
    }

    // Inserts a computed point d nm along leg i, at `altitude`: the top of climb ("**TOC",
    // "*TC") or of descent ("**TOD", "*TD"). It lies on the great circle of the real leg
    // the record belongs to (a leg may already hold a top of climb, whose course is not
    // this point's), with the course from there to the leg's end, and on the same airway
    // leg as the point after it.
    void insert_computed(int i, double d, uint16_t altitude, const char* ident, const char* fac) {
        const int start = route_real_start(rt, i);
        double along = d;
        for (int k = start; k < i; ++k) along += rt.wpt[k].distance;
        route_open_slot(rt, i);
        waypoint& from = rt.wpt[i];
        waypoint& p = rt.wpt[i + 1];
        const waypoint& to = rt.wpt[i + 2];
        const waypoint& first = rt.wpt[start];
        const double course = start == i
                                  ? from.true_course
                                  : gc_course_distance(first.lat, first.lon, to.lat, to.lon).course;
        geo_point at = gc_project(first.lat, first.lon, course, along);
        p.lat = at.lat;
        p.lon = at.lon;
        p.true_course = gc_course_distance(p.lat, p.lon, to.lat, to.lon).course;
        p.distance = from.distance - d;
        from.distance = d;
        std::memcpy(p.ident, ident, 5);
        std::memcpy(p.ref_ident, ident, 5);
        std::memcpy(p.fac, fac, 3);
        rt.side[i + 1].flags |= SIDE_INSERTED;
        std::memcpy(p.via, to.via, 6);
        p.mea = to.mea;
        p.altitude = altitude;
        // Magnetic directions at the point: the variation of the leg it lies on, or the
        // model's there.
        p.ref_var = fp.model_variation_year > 0.0
                        ? wmm_variation(p.lat, p.lon, fp.model_variation_year)
                        : first.ref_var;
    }

    // The altitude the last leg descends to, 1000 ft above the destination's field
    // elevation; false when the destination has no field elevation (not an airport).
    bool descent_floor(uint16_t& floor) const {
        const waypoint& dest = rt.wpt[rt.count - 1];
        if (dest.alt_mark != 'H') return false;
        floor = uint16_t(std::min(65535, dest.altitude + NAVLOG_PATTERN_HEIGHT));
        return true;
    }

    // Feet lost per nm descending at `groundspeed`; 0 when the leg cannot be flown.
    double descent_gradient(float groundspeed) {
        return groundspeed >= NAVLOG_MIN_GROUNDSPEED ? NAVLOG_DESCENT_RATE * 60.0 / groundspeed
                                                     : 0.0;
    }

    // The cruise groundspeed of leg i in its wind, for the descent that is flown at cruise
    // speed.
    float cruise_groundspeed(int i, const end_wind& wind) {
        float wca;
        return wind_triangle(wca, wind.dir, wind.speed, float(rt.wpt[i].true_course),
                             fp.true_airspeed);
    }

    // The true airspeed leg i is flown at in cruise: the route's, unless the leg has its own.
    float cruise_tas(const waypoint& w) {
        return w.tas_mark == 'D' || w.tas_mark == 'C' ? fp.true_airspeed : w.tas;
    }

    // Legs after leg i, counted as above: 0 when leg i ends at the destination.
    int legs_after(int i) { return rt.count - 2 - i; }

    void time_to_destination_take() {
        after_table.from_end[0] = 0.0;
        for (int k = rt.count - 2; k >= 0; --k) {
            const int r = rt.count - 1 - k;
            const end_wind wind = part_wind(k, fp.operating_altitude);
            float wca;
            const float groundspeed = wind_triangle(
                wca, wind.dir, wind.speed, float(rt.wpt[k].true_course), cruise_tas(rt.wpt[k]));
            after_table.leg[r] = groundspeed < NAVLOG_MIN_GROUNDSPEED
                                     ? -1.0
                                     : rt.wpt[k].distance * 3600.0 / groundspeed;
            const double before = after_table.from_end[r - 1];
            after_table.from_end[r] =
                before < 0.0 || after_table.leg[r] < 0.0 ? -1.0 : before + after_table.leg[r];
        }
    }

    // The seconds after leg i, summed from the nearest later leg on; -1 when one of them
    // cannot be flown.
    double seconds_after(int i) {
        double seconds = 0.0;
        for (int r = legs_after(i); r >= 1; --r) {
            if (after_table.leg[r] < 0.0) return -1.0;
            seconds += after_table.leg[r];
        }
        return seconds;
    }

    // The sum from the destination back and how far it may lie from seconds_after(i).
    double rough_seconds_after(int i, double& rounding) {
        const double rough = after_table.from_end[legs_after(i)];
        rounding = AFTER_ROUNDING * (std::fabs(rough) + 1.0);
        return rough;
    }

    // The point at the end of leg i, flown going down for `seconds`, is reached that much
    // lower, never below the floor; like a point in the climb it is marked 'C' until the
    // next calculation. A fixed altitude ('H', the destination's field) is not changed.
    void descend_to_next(int i, double seconds) {
        uint16_t floor = 0;
        if (!descent_floor(floor) || flight_altitude <= floor) return;
        const double lower = flight_altitude - seconds / 60.0 * NAVLOG_DESCENT_RATE;
        flight_altitude = uint16_t(std::max(double(floor), std::trunc(lower)));
        waypoint& next = rt.wpt[i + 1];
        if (next.alt_mark != 'H') {
            next.altitude = flight_altitude;
            next.alt_mark = 'C';
        }
    }

    void cruise_leg(int i) {
        waypoint& w = rt.wpt[i];
        if (w.tas_mark == 'D' || w.tas_mark == 'C') {
            w.tas = fp.true_airspeed;
            w.tas_mark = 'D';
        }
        // Level at the cruise altitude, or going down at the mean altitude of the part.
        const end_wind wind =
            descending ? descent_wind(i, w.tas) : part_wind(i, fp.operating_altitude);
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
            double rounding;
            double after = rough_seconds_after(i, rounding);
            // Only a close call needs the exact figure; where the descent begins its value does.
            if (after >= 0.0 && descent > after - rounding) after = seconds_after(i);
            if (after >= 0.0 && descent > after) {
                descending = true;
                // Into the destination, the descent is flown in the wind at its mean
                // altitude.
                const float down_groundspeed =
                    fc.loaded && legs_after(i) == 0
                        ? part_groundspeed(i, part_wind(i, (flight_altitude + floor) / 2.0), w.tas)
                        : groundspeed;
                // Nm of this leg flown going down; a leg the aircraft cannot fly is all of it.
                double down = down_groundspeed >= NAVLOG_MIN_GROUNDSPEED
                                  ? (descent - after) / 3600.0 * down_groundspeed
                                  : w.distance;
                if (down >= w.distance)
                    down_seconds = -1.0;
                else if (rt.count < ROUTE_CAPACITY)
                    insert_computed(i, w.distance - down, flight_altitude, "**TOD", "*TD");
                else
                    down_seconds = descent - after;  // a full table has no room for the point
            }
        }
        double seconds = store_leg_time(i, groundspeed);
        if (seconds >= 0.0 && down_seconds != 0.0)
            descend_to_next(i, down_seconds < 0.0 ? seconds : std::min(seconds, down_seconds));
        store_leg_fuel(i, seconds >= 0.0 ? seconds / 3600.0 * fp.cruise_fuel_burn : 0.0, wca);
    }

    void climb_leg(int i) {
        if (!climb_model_usable()) {
            cruise_leg(i);
            return;
        }
        const float climb_tas = ac.climb_distance / ac.climb_time * 60.0f;
        const float rate = ac.climb_altitude / ac.climb_time;  // feet per minute
        const end_wind wind =
            climb_wind(i, flight_altitude, fp.operating_altitude, climb_tas, rate);
        float wca;
        float groundspeed =
            wind_triangle(wca, wind.dir, wind.speed, float(rt.wpt[i].true_course), climb_tas);

        // Every climb goes towards the cruise altitude, whatever lies on the way.
        const uint16_t here = flight_altitude;
        const uint16_t target = fp.operating_altitude;
        const double needed = double(target) - here;
        const double length = rt.wpt[i].distance;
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
            double rounding;
            const double rough = rough_seconds_after(i, rounding);
            const double down_gradient = descent_gradient(cruise_groundspeed(i, wind));
            // The meeting point x for a time after this leg; the rough time decides when the
            // meeting lies beyond the top or the leg by more than its rounding moves it.
            auto meeting = [&](double after) {
                // The highest altitude at the end of this leg the descent still comes down from.
                const double ceiling = floor + after / 60.0 * NAVLOG_DESCENT_RATE;
                return (ceiling - here + down_gradient * length) / (gradient + down_gradient);
            };
            if (rough >= 0.0 && down_gradient > 0.0) {
                const double limit = std::min(top_at, length);
                double x = meeting(rough);
                const double slack =
                    meeting(rough + rounding) - x + AFTER_ROUNDING * (std::fabs(x) + length + 1.0);
                if (x < limit + slack) x = meeting(seconds_after(i));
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
            if (top_at > 0.0 && top_at < length && rt.count < ROUTE_CAPACITY) {
                insert_computed(i, top_at, top, "**TOC", "*TC");
                // Below the cruise altitude: the top is reached climbing.
                rt.wpt[i + 1].alt_mark = 'C';
            }
        } else if (reachable < needed) {
            waypoint& next = rt.wpt[i + 1];
            flight_altitude = uint16_t(std::trunc(here + reachable));
            // A fixed altitude ('H', an airport's field elevation) is not changed.
            if (next.alt_mark != 'H') {
                next.altitude = flight_altitude;
                next.alt_mark = 'C';
            }
        } else {
            flight_altitude = target;
            // A full table gets no top-of-climb point; the climb still ends on this leg.
            if (gradient > 0.0 && rt.count < ROUTE_CAPACITY)
                insert_computed(i, top_at, target, "**TOC", "*TC");
        }

        waypoint& w = rt.wpt[i];
        w.tas = climb_tas;
        w.tas_mark = 'C';
        double seconds = store_leg_time(i, groundspeed);
        double fuel = seconds >= 0.0 ? ac.climb_fuel * seconds / ac.climb_time / 60.0 : 0.0;
        store_leg_fuel(i, fuel, wca);
    }
};

// Gives a point the model's variation for `year`. A radial from a reference VOR keeps
// its magnetic value, read with the station's own declination: it takes the change.
void model_variation(waypoint& w, double year) {
    const int8_t v = wmm_variation(w.lat, w.lon, year);
    if (v == w.ref_var) return;
    if (w.ref_dist != 0.0f) w.radial = float(norm360(double(w.radial) + w.ref_var - v));
    w.ref_var = v;
}

}  // namespace

int16_t leg_wind_dir(const route_table_state& rt, int i) {
    const end_wind w = leg_wind(rt, i);
    return w.present ? norm360_int(int16_t(std::lround(w.dir))) : int16_t(-1);
}
int16_t leg_wind_speed(const route_table_state& rt, int i) {
    return int16_t(std::lround(leg_wind(rt, i).speed));
}

float leg_wind_triangle(const route_table_state& rt, int i, float& wca) {
    const end_wind wind = leg_wind(rt, i);
    return wind_triangle(wca, wind.dir, wind.speed, float(rt.wpt[i].true_course), rt.wpt[i].tas);
}

float wind_triangle(float& wca, double wind_dir, double wind_speed, float course, float tas) {
    wca = 0.0f;
    if (wind_dir < 0) {
        wind_dir = 0;
        wind_speed = 0;
    }
    if (!positive(tas)) return 0.0f;
    double a = norm360(wind_dir - course) * DEG_TO_RAD;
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

void navlog_calculate(route_table_state& rt, const flight_params_state& fp,
                      const aircraft_record& ac, const winds_forecast_state& forecast) {
    route_remove_computed(rt);
    for (int i = 0; i < rt.count; ++i) {
        waypoint& w = rt.wpt[i];
        if (w.alt_mark == 'C' || w.alt_mark == 'D') {
            w.alt_mark = 'D';
            w.altitude = fp.operating_altitude;
        }
    }
    if (rt.count == 0) return;
    if (fp.model_variation_year > 0.0)
        for (int i = 0; i < rt.count; ++i) model_variation(rt.wpt[i], fp.model_variation_year);
    rt.wpt[0].fuel = ac.runup_fuel;
    rt.side[0].total_fuel = ac.runup_fuel;
    navlog_pass pass{rt, fp, ac, forecast};
    // The flight starts at the departure point's altitude (an airport's field elevation)
    // and climbs until it reaches the cruise altitude; only the last point is a landing.
    pass.flight_altitude = rt.wpt[0].altitude;
    pass.time_to_destination_take();
    // The count is read anew for every leg: a climb or a descent may insert a point.
    for (int i = 0; i < rt.count - 1; ++i) {
        if (!pass.descending && pass.flight_altitude < fp.operating_altitude)
            pass.climb_leg(i);
        else
            pass.cruise_leg(i);
    }
    pass.show_forecast_winds();
}

bool navlog_leg_unflyable(const route_table_state& rt, int i) {
    return i >= 0 && i + 1 < rt.count && rt.wpt[i].groundspeed < NAVLOG_MIN_GROUNDSPEED;
}
