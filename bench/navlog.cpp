// Navigation log over a full 100-point route with winds and a climb: the recomputation
// that follows every change of the route.
#include "planner/flight/navlog.h"

#include <benchmark/benchmark.h>

#include <cstring>

#include "formats/config.h"
#include "planner/flight/aircraft.h"
#include "planner/state/route_table.h"

namespace {

void make_route(int points) {
    route_reset();
    for (int k = 0; k < points; ++k) {
        route_open_slot(k - 1);
        waypoint& w = route_wpt[k];
        std::memcpy(w.ident, "FIX", 3);
        w.fac[0] = k == 0 || k == points - 1 ? 'A' : 'I';
        if (w.fac[0] == 'A') w.alt_mark = 'H';
        w.lat = 37 * 3600000 + k * 600000;  // 10 nm north per point, zig-zagging
        w.lon = 122 * 3600000 + (k % 2) * 300000;
        w.wind_dir = int16_t((k * 37) % 360);
        w.wind_speed = int16_t(10 + k % 40);
    }
    route_recompute_legs();
}

void BM_NavlogFullRoute(benchmark::State& state) {
    config_reset();
    aircraft_reset();
    operating_altitude = 9500;
    true_airspeed = 150.0f;
    const int points = int(state.range(0));
    make_route(points);
    for (auto _ : state) {
        navlog_calculate();
        benchmark::DoNotOptimize(route_wpt[route_count - 1].eta);
    }
    state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_NavlogFullRoute)->Arg(10)->Arg(ROUTE_CAPACITY - 1);

}  // namespace

BENCHMARK_MAIN();
