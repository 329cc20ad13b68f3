// Navigation log over routes of 10, 50 and 99 legs with winds, a climb and a descent: the
// recomputation that follows every change of the route. The same routes ending at a VOR
// (no descent) are the baseline; the ratio of the two is printed per length.
#include "planner/flight/navlog.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "bench/ratio_reporter.h"
#include "formats/config.h"
#include "planner/flight/aircraft.h"
#include "planner/state/route_table.h"

namespace {

void make_route(int points, bool descent) {
    route_reset();
    for (int k = 0; k < points; ++k) {
        route_open_slot(k - 1);
        waypoint& w = route_wpt[k];
        std::memcpy(w.ident, "FIX", 3);
        const bool airport = k == 0 || (k == points - 1 && descent);
        w.fac[0] = airport ? 'A' : 'I';
        if (airport) w.alt_mark = 'H';
        w.lat = 37 * 3600000 + k * 600000;  // 10 nm north per point, zig-zagging
        w.lon = 122 * 3600000 + (k % 2) * 300000;
        w.wind_dir = int16_t((k * 37) % 360);
        w.wind_speed = int16_t(10 + k % 40);
    }
    route_recompute_legs();
}

void run(benchmark::State& state, bool descent) {
    config_reset();
    aircraft_reset();
    flight_params_reset();
    operating_altitude = 9500;
    true_airspeed = 150.0f;
    const int points = int(state.range(0)) + 1;
    make_route(points, descent);
    for (auto _ : state) {
        navlog_calculate(route_table, flight_params, aircraft, winds_forecast);
        benchmark::DoNotOptimize(route_wpt[route_count - 1].eta);
    }
    state.SetItemsProcessed(state.iterations() * points);
}

// Points given as the argument (the figures kept across versions).
void BM_NavlogFullRoute(benchmark::State& state) {
    run(state, true);
}
void BM_NavlogNoDescent(benchmark::State& state) {
    run(state, false);
}
BENCHMARK(BM_NavlogFullRoute)->Arg(10)->Arg(50)->Arg(ROUTE_CAPACITY - 1);
BENCHMARK(BM_NavlogNoDescent)->Arg(10)->Arg(50)->Arg(ROUTE_CAPACITY - 1);

// The console table, then the log's time over that of the log without a descent.
void print_ratios(const bench_common::run_figures& figures) {
    std::map<int, std::map<std::string, double>> times;  // by points, then by benchmark
    for (const auto& named : figures) {
        const bench_common::run_figure& f = named.second;
        times[std::stoi(f.args)][f.function] = f.time;
    }
    std::printf("\n%5s %16s %16s %10s\n", "points", "full (us)", "no descent (us)", "ratio");
    for (const auto& [legs, t] : times) {
        auto full = t.find("BM_NavlogFullRoute"), flat = t.find("BM_NavlogNoDescent");
        if (full == t.end() || flat == t.end()) continue;
        std::printf("%6d %16.2f %16.2f %10.2f\n", legs, full->second / 1000.0,
                    flat->second / 1000.0, full->second / flat->second);
    }
}

}  // namespace

int main(int argc, char** argv) {
    return bench_common::run_with_ratios(argc, argv, print_ratios);
}
