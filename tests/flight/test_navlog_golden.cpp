// The navigation log over a table of routes, compared byte for byte with the log the
// planner gave when these figures were taken: a change to how the log is computed that
// is meant to keep its results (an order of work, a cache) must keep every bit of them.
// A change meant to change results takes the new figures the failure prints.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "planner/flight/aircraft.h"
#include "planner/flight/navlog.h"
#include "planner/flight/winds_forecast.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"

namespace {

// A route: `points` points from an airport at `dep_elev` to an airport (or a VOR when
// `dest_elev` < 0), legs `leg_nm` long zig-zagging north, winds from a pattern seeded
// by `wind_seed` (0: calm; 1: one wind 0599 stronger than the climb on leg 2), flown at
// `altitude` and `tas`.
struct golden_case {
    const char* name;
    int points;
    double leg_nm;
    int dep_elev, dest_elev;
    uint16_t altitude;
    float tas;
    int wind_seed;
    uint64_t hash;  // FNV-1a of the encoded records after the log
};

// The log's inputs, built by each case.
struct golden_inputs {
    route_table_state rt{};
    flight_params_state fp{};
    aircraft_record ac = aircraft_builtin();
    winds_forecast_state fc{};
};

void build(const golden_case& c, golden_inputs& in) {
    in = golden_inputs{};
    route_table_state& rt = in.rt;
    in.fp.operating_altitude = c.altitude;
    in.fp.true_airspeed = c.tas;
    in.fp.cruise_fuel_burn = 9.5f;
    for (int k = 0; k < c.points; ++k) {
        ASSERT_EQ(route_open_slot(rt, k - 1), 0);
        waypoint& w = rt.wpt[k];
        const bool first = k == 0, last = k == c.points - 1;
        std::memcpy(w.ident, "FIX", 3);
        w.ident[3] = char('A' + k % 26);
        w.fac[0] = first || (last && c.dest_elev >= 0) || k == c.points / 2 ? 'A' : 'I';
        if (w.fac[0] == 'A') {
            w.alt_mark = 'H';
            w.altitude = uint16_t(first ? c.dep_elev : last ? c.dest_elev : 300);
        }
        w.lat = 37 * 3600000 + int32_t(k * c.leg_nm * 60000);
        w.lon = -122 * 3600000 + (k % 2) * int32_t(c.leg_nm * 30000);
        w.ref_var = int8_t(k % 3 == 0 ? 15 : -3);
        if (c.wind_seed == 0) continue;
        w.wind_dir = int16_t((k * 37 * c.wind_seed) % 360);
        w.wind_speed = int16_t(5 + (k * 7 + c.wind_seed) % 40);
        if (c.wind_seed == 1 && k == 2) {
            w.wind_dir = 50;
            w.wind_speed = 199;
        }
        // Some points with a TAS of their own.
        if (k % 5 == 4) {
            w.tas = c.tas + 10.0f;
            w.tas_mark = 'U';
        }
    }
    for (int i = 0; i + 1 < rt.count; ++i) route_set_leg(rt, i);
}

uint64_t log_hash(const route_table_state& rt) {
    uint64_t h = 1469598103934665603ull;
    uint8_t bytes[WAYPOINT_SIZE + SIDE_ENTRY_SIZE];
    for (int i = 0; i < rt.count; ++i) {
        waypoint_encode(rt.wpt[i], bytes);
        side_entry_encode(rt.side[i], bytes + WAYPOINT_SIZE);
        for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    }
    return h;
}

const golden_case CASES[] = {
    {"bench10", 10, 10.0, 0, 0, 9500, 150.0f, 3, 0x3e9bc08df324e941ull},
    {"bench50", 50, 10.0, 0, 0, 9500, 150.0f, 3, 0x87c57000c8cdafcaull},
    {"bench99", 99, 10.0, 0, 0, 9500, 150.0f, 3, 0x071c8c42b35b8051ull},
    {"full100", 100, 7.0, 20, 4500, 12500, 140.0f, 5, 0xaddf388ec6fdecb1ull},
    {"calm_long", 12, 30.0, 13, 100, 6500, 120.0f, 0, 0xa1b43c6e22448702ull},
    {"short_peak", 2, 9.0, 100, 200, 9500, 110.0f, 2, 0x0b2d0339f1764824ull},
    {"short_legs", 30, 1.5, 500, 5900, 8500, 105.0f, 7, 0xc5346928a3f7f180ull},
    {"vor_dest", 20, 25.0, 2000, -1, 11500, 130.0f, 4, 0xf97979f2d0e2870aull},
    {"unflyable", 8, 20.0, 0, 50, 7500, 110.0f, 1, 0xe0e7a99e499e0598ull},
    {"high_dest", 6, 40.0, 0, 7000, 6500, 100.0f, 6, 0x15f6f7edb2928c7aull},
};

TEST(NavlogGolden, SameBitsAsBefore) {
    for (const golden_case& c : CASES) {
        golden_inputs in;
        build(c, in);
        navlog_calculate(in.rt, in.fp, in.ac, in.fc);
        const uint64_t h = log_hash(in.rt);
        if (h != c.hash)
            std::printf("%s: 0x%016llxull, %d points\n", c.name, static_cast<unsigned long long>(h),
                        int(in.rt.count));
        EXPECT_EQ(h, c.hash) << c.name;
        // A second run gives the same log.
        navlog_calculate(in.rt, in.fp, in.ac, in.fc);
        EXPECT_EQ(log_hash(in.rt), h) << c.name;
    }
}

}  // namespace
