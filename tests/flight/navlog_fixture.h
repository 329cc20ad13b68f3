// The navigation log's tests: the built-in aircraft (climb 141.8 kt, 909.1 ft/min:
// 384.6 ft/nm in calm air) at 8500 ft, 150 kt and 200 per hour, on routes of points
// laid out along the equator.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "formats/config.h"
#include "planner/flight/aircraft.h"
#include "planner/flight/navlog.h"
#include "planner/flight/winds_forecast.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"

namespace navlog_test {

constexpr int32_t NM = 60000;  // internal units per nm of latitude / equator longitude

// A waypoint on the equator, `east_nm` east of longitude 0.
struct point {
    const char* ident;
    char fac;
    double east_nm;
    uint16_t elevation;  // airports only
};

// The log's inputs are the fixture's own: a route table, flight parameters, the
// built-in aircraft and no forecast, handed to navlog_calculate by `log()`.
class NavlogFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        fp.operating_altitude = 8500;
        fp.true_airspeed = 150.0f;
        fp.cruise_fuel_burn = 200.0f;
    }

    route_table_state rt{};
    flight_params_state fp{};
    aircraft_record ac = aircraft_builtin();
    winds_forecast_state fc{};

    void log() { navlog_calculate(rt, fp, ac, fc); }
    void reset_route() { rt = route_table_state{}; }

    // Appends the points to the route and sets up its legs.
    void append_points(const std::vector<point>& points) {
        for (const point& p : points) {
            ASSERT_EQ(route_open_slot(rt, rt.count - 1), 0);
            waypoint& w = rt.wpt[rt.count - 1];
            std::memcpy(w.ident, p.ident, std::strlen(p.ident));
            w.fac[0] = p.fac;
            w.lon = -int32_t(std::lround(p.east_nm * NM));
            if (p.fac == 'A') {
                w.alt_mark = 'H';
                w.altitude = p.elevation;
            }
        }
        for (int i = 0; i + 1 < rt.count; ++i) route_set_leg(rt, i);
    }
};

}  // namespace navlog_test
