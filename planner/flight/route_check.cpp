// The warnings of a planned route: MEA, hemispheric rule, fuel reserve.
#include "planner/flight/route_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "geo/geodesy.h"
#include "planner/flight/aircraft.h"
#include "planner/flight/wb_session.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"

namespace {

constexpr unsigned CLASS_A_FLOOR = 18000;  // no VFR cruise from here
constexpr unsigned VFR_RULE_FLOOR = 3500;  // the VFR rule applies above 3000 ft
constexpr unsigned FOUR_THOUSAND_ABOVE = 41000;
constexpr double VFR_RESERVE_HOURS = 0.5;
constexpr double IFR_RESERVE_HOURS = 0.75;

// Magnetic course of the leg stored in record i, with the variation of its real start.
double magnetic_course(int i) {
    return add_variation(route_wpt[i].true_course, route_wpt[route_real_start(i)].ref_var);
}

std::string ident(int i) {
    std::string s(route_wpt[i].ident, 5);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

bool mea_above_cruise(int16_t mea) {
    return operating_altitude != 0 && mea > 0 && unsigned(mea) * 100u > operating_altitude;
}

}  // namespace

bool vfr_altitude(unsigned altitude) {
    return altitude % 1000 == 500 && altitude < CLASS_A_FLOOR;
}

bool hemispheric_ok(unsigned altitude, double magnetic_course) {
    const bool east = magnetic_course >= 0.0 && magnetic_course < 180.0;
    const unsigned thousands = altitude / 1000;
    if (altitude % 1000 == 500) {
        if (altitude >= CLASS_A_FLOOR) return false;
        if (altitude < VFR_RULE_FLOOR) return true;
        return (thousands % 2 == 1) == east;
    }
    if (altitude % 1000 != 0) return false;
    if (altitude > FOUR_THOUSAND_ABOVE) {
        const unsigned first = east ? 41 : 43;
        return thousands >= first && (thousands - first) % 4 == 0;
    }
    return (thousands % 2 == 1) == east;
}

double route_fuel_limit() {
    if (!(aircraft.fuel_on_board > 0.0f)) return -1.0;
    double reserve = (vfr_altitude(operating_altitude) ? VFR_RESERVE_HOURS : IFR_RESERVE_HOURS) *
                     cruise_fuel_burn;
    return aircraft.fuel_on_board - reserve;
}

bool route_cell_warning(int type, int a) {
    if (a < 0 || a >= route_count) return false;
    switch (type) {
        case 21:  // MEA of the leg leaving a
            return a + 1 < route_count && mea_above_cruise(route_wpt[a + 1].mea);
        case 2:  // the course of the leg leaving a
            return a + 1 < route_count && operating_altitude != 0 &&
                   !wpt_is_computed(route_wpt[a]) &&
                   !hemispheric_ok(operating_altitude, magnetic_course(a));
        case 17:
        case 20:  // a point reached at the cruise altitude of a leg that breaks the rule
            return a > 0 && operating_altitude != 0 && route_wpt[a].alt_mark == 'D' &&
                   !hemispheric_ok(operating_altitude, magnetic_course(a - 1));
        case 12:
        case 13: {
            double limit = route_fuel_limit();
            return limit >= 0.0 && route_side[a].total_fuel > limit;
        }
        default:
            return false;
    }
}

std::vector<route_warning> route_check() {
    std::vector<route_warning> warnings;
    char line[160];
    for (int p = 0; p < route_count - 1;) {
        const int q = route_real_end(p);
        int16_t mea = 0;
        for (int k = p + 1; k <= q; ++k) mea = std::max(mea, route_wpt[k].mea);
        const std::string leg = ident(p) + "-" + ident(q);
        if (mea_above_cruise(mea)) {
            std::snprintf(line, sizeof line, "%s: cruise %u ft is below the MEA of %d ft",
                          leg.c_str(), unsigned(operating_altitude), mea * 100);
            warnings.push_back({WARN_BELOW_MEA, p, q, line});
        }
        const double course = magnetic_course(p);
        if (operating_altitude != 0 && !hemispheric_ok(operating_altitude, course)) {
            const unsigned alt = operating_altitude;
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
    const double limit = route_fuel_limit();
    for (int i = 0; limit >= 0.0 && i < route_count; ++i) {
        if (wpt_is_computed(route_wpt[i]) || !(route_side[i].total_fuel > limit)) continue;
        const bool vfr = vfr_altitude(operating_altitude);
        std::snprintf(line, sizeof line,
                      "At %s: fuel used %.1f exceeds %.1f on board less a %d-minute reserve",
                      ident(i).c_str(), double(route_side[i].total_fuel),
                      double(aircraft.fuel_on_board), vfr ? 30 : 45);
        warnings.push_back({WARN_FUEL_RESERVE, i, i, line});
        break;  // the first point is where the plan fails; later ones only repeat it
    }
    for (std::string& text : wb_route_warnings())
        warnings.push_back({WARN_WEIGHT_BALANCE, route_count - 1, route_count - 1, text});
    return warnings;
}
