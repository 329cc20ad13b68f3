// The warnings of a planned route: unflyable legs, cruise too low over a field, MEA,
// hemispheric rule, fuel reserve.
#include "planner/flight/route_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "geo/geodesy.h"
#include "planner/flight/aircraft.h"
#include "planner/flight/navlog.h"
#include "planner/flight/wb_session.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"

namespace {

constexpr unsigned CLASS_A_FLOOR = 18000;  // no VFR cruise from here
constexpr unsigned VFR_RULE_FLOOR = 3500;  // the VFR rule applies above 3000 ft
constexpr unsigned FOUR_THOUSAND_ABOVE = 41000;
constexpr double VFR_RESERVE_HOURS = 0.5;
constexpr double IFR_RESERVE_HOURS = 0.75;
constexpr unsigned FIELD_CLEARANCE = 1000;  // the cruise must clear the fields by more

// Magnetic course of the leg stored in record i, with the variation of its real start.
double magnetic_course(const route_table_state& rt, int i) {
    return add_variation(rt.wpt[i].true_course, rt.wpt[route_real_start(rt, i)].ref_var);
}

std::string ident(const route_table_state& rt, int i) {
    std::string s(rt.wpt[i].ident, 5);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

bool mea_above_cruise(unsigned cruise, int16_t mea) {
    return cruise != 0 && mea > 0 && unsigned(mea) * 100u > cruise;
}

// True when the log has the aircraft at the cruise altitude at point j: a point reached
// at it, a top of climb or descent at it, the departure, or an airport flown over (it
// keeps its field elevation in the log); the destination airport is a landing unless
// the cruise is too low for a descent to it.
bool at_cruise(const route_table_state& rt, unsigned cruise, int j) {
    const waypoint& w = rt.wpt[j];
    if (w.alt_mark == 'H')
        return j + 1 < rt.count || cruise <= unsigned(w.altitude) + NAVLOG_PATTERN_HEIGHT;
    return w.altitude == cruise;
}

// True when part k (record k to k+1) is flown level at the cruise altitude: not a climb
// and at the cruise altitude at both ends. The altitude rule judges only such parts.
bool level_part(const route_table_state& rt, unsigned cruise, int k) {
    return rt.wpt[k].tas_mark != 'C' && at_cruise(rt, cruise, k) && at_cruise(rt, cruise, k + 1);
}

// True when some part of the real leg from p to q is flown level at the cruise altitude.
bool level_leg(const route_table_state& rt, unsigned cruise, int p, int q) {
    for (int k = p; k < q; ++k)
        if (level_part(rt, cruise, k)) return true;
    return false;
}

// True when the real leg from p breaks the hemispheric rule where it is flown level.
bool altitude_wrong(const route_table_state& rt, unsigned cruise, int p) {
    return cruise != 0 && level_leg(rt, cruise, p, route_real_end(rt, p)) &&
           !hemispheric_ok(cruise, magnetic_course(rt, p));
}

// True when the cruise altitude does not clear airport j's field by more than 1000 ft.
bool cruise_low_over(const route_table_state& rt, unsigned cruise, int j) {
    const waypoint& w = rt.wpt[j];
    return cruise != 0 && w.alt_mark == 'H' && cruise <= unsigned(w.altitude) + FIELD_CLEARANCE;
}

}  // namespace
bool vfr_altitude(unsigned altitude) {
    return altitude % 1000 == 500 && altitude < CLASS_A_FLOOR;
}

bool hemispheric_ok(unsigned altitude, double magnetic_course) {
    // Expects a course from 0 up to but not including 360; 180 itself counts as west.
    const bool east = magnetic_course >= 0.0 && magnetic_course < 180.0;
    const unsigned thousands = altitude / 1000;
    if (altitude % 1000 == 500) {
        if (altitude >= CLASS_A_FLOOR) return false;
        if (altitude < VFR_RULE_FLOOR) return true;
        // 5500 gives 5 thousands, odd, so it suits east only; 6500 suits west only.
        return (thousands % 2 == 1) == east;
    }
    if (altitude % 1000 != 0) return false;
    if (altitude > FOUR_THOUSAND_ABOVE) {
        const unsigned first = east ? 41 : 43;
        // Eastbound 45000 passes because 45 - 41 is 4; westbound 45000 fails because 45 - 43 is 2.
        // The first test keeps the unsigned subtraction from wrapping.
        return thousands >= first && (thousands - first) % 4 == 0;
    }
    return (thousands % 2 == 1) == east;
}

double route_fuel_limit(const flight_params_state& fp, const aircraft_record& ac) {
    if (!(ac.fuel_on_board > 0.0f)) return -1.0;
    double reserve = (vfr_altitude(fp.operating_altitude) ? VFR_RESERVE_HOURS : IFR_RESERVE_HOURS) *
                     fp.cruise_fuel_burn;
    return ac.fuel_on_board - reserve;
}

bool route_cell_warning(const route_table_state& rt, const flight_params_state& fp,
                        const aircraft_record& ac, int type, int a) {
    const unsigned cruise = fp.operating_altitude;
    if (a < 0 || a >= rt.count) return false;
    switch (type) {
        case 21:  // MEA of the leg leaving a
            return a + 1 < rt.count && mea_above_cruise(cruise, rt.wpt[a + 1].mea);
        case 2:  // the course of the leg leaving a
            return a + 1 < rt.count && !wpt_is_computed(rt.wpt[a]) && altitude_wrong(rt, cruise, a);
        case 17:
        case 20:  // a point reached at the cruise altitude of a level part that breaks the rule
            return a > 0 && cruise != 0 && rt.wpt[a].alt_mark == 'D' &&
                   level_part(rt, cruise, a - 1) &&
                   !hemispheric_ok(cruise, magnetic_course(rt, a - 1));
        case 12:
        case 13: {
            double limit = route_fuel_limit(fp, ac);
            return limit >= 0.0 && rt.side[a].total_fuel > limit;
        }
        default:
            return false;
    }
}

std::vector<route_warning> route_check(const route_table_state& rt, const flight_params_state& fp,
                                       const aircraft_record& ac) {
    std::vector<route_warning> warnings;
    char line[160];
    const unsigned cruise = fp.operating_altitude;
    // A leg the aircraft cannot fly makes the rest of the plan meaningless: first.
    for (int p = 0; p < rt.count - 1;) {
        const int q = route_real_end(rt, p);
        for (int k = p; k < q; ++k) {
            if (!navlog_leg_unflyable(rt, k)) continue;
            std::snprintf(line, sizeof line,
                          "%s-%s: cannot be flown: the wind is too strong for the airspeed",
                          ident(rt, p).c_str(), ident(rt, q).c_str());
            warnings.push_back({WARN_UNFLYABLE, p, q, line});
            break;
        }
        p = q;
    }
    for (int j : {0, rt.count - 1}) {
        if (rt.count < 2 || !cruise_low_over(rt, cruise, j)) continue;
        std::snprintf(line, sizeof line,
                      "%s: cruise %u ft is not above the field elevation of %u ft + 1000 ft",
                      ident(rt, j).c_str(), cruise, unsigned(rt.wpt[j].altitude));
        warnings.push_back({WARN_LOW_CRUISE, j, j, line});
    }
    for (int p = 0; p < rt.count - 1;) {
        const int q = route_real_end(rt, p);
        int16_t mea = 0;
        for (int k = p + 1; k <= q; ++k) mea = std::max(mea, rt.wpt[k].mea);
        const std::string leg = ident(rt, p) + "-" + ident(rt, q);
        if (mea_above_cruise(cruise, mea)) {
            std::snprintf(line, sizeof line, "%s: cruise %u ft is below the MEA of %d ft",
                          leg.c_str(), cruise, mea * 100);
            warnings.push_back({WARN_BELOW_MEA, p, q, line});
        }
        const double course = magnetic_course(rt, p);
        if (altitude_wrong(rt, cruise, p)) {
            const unsigned alt = cruise;
            if (alt % 500 != 0)
                std::snprintf(line, sizeof line,
                              "%s: %u ft is no cruise altitude (thousands, or + 500 for VFR)",
                              leg.c_str(), alt);
            else if (alt % 1000 == 500 && alt >= CLASS_A_FLOOR)
                std::snprintf(line, sizeof line, "%s: %u ft: no VFR cruise from 18000 ft",
                              leg.c_str(), alt);
            else
                std::snprintf(
                    line, sizeof line, "%s: %u ft is wrong for course %03.0fM (%s: %s)",
                    leg.c_str(), alt, course, alt % 1000 == 500 ? "VFR" : "IFR",
                    alt % 1000 == 500
                        ? (course < 180.0 ? "odd thousands + 500" : "even thousands + 500")
                        : (course < 180.0 ? "odd thousands" : "even thousands"));
            warnings.push_back({WARN_HEMISPHERIC, p, q, line});
        }
        p = q;
    }
    const double limit = route_fuel_limit(fp, ac);
    for (int i = 0; limit >= 0.0 && i < rt.count; ++i) {
        if (wpt_is_computed(rt.wpt[i]) || !(rt.side[i].total_fuel > limit)) continue;
        const bool vfr = vfr_altitude(cruise);
        std::snprintf(line, sizeof line,
                      "At %s: fuel used %.1f exceeds %.1f on board less a %d-minute reserve",
                      ident(rt, i).c_str(), double(rt.side[i].total_fuel), double(ac.fuel_on_board),
                      vfr ? 30 : 45);
        warnings.push_back({WARN_FUEL_RESERVE, i, i, line});
        break;  // the first point is where the plan fails; later ones only repeat it
    }
    for (std::string& text : wb_route_warnings())
        warnings.push_back({WARN_WEIGHT_BALANCE, route_count - 1, route_count - 1, text});
    return warnings;
}
