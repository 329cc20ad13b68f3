// VOR routing and RNAV waypoint routing on real data: the bundled sample (California and
// Nevada) for a short, a medium and the longest leg across its box, and the
// conterminous United States that navimport builds from the full published data
// (coast to mountains, coast to coast). Each iteration is one whole calculation on a
// fresh two-point route: load, search (or walk) and construction. The counters are the
// vertices of the table, the vertices expanded, the fixes of the chain and those
// inserted, and the nm flown.
//
// The conterminous database is built once and kept (bench/bench_navdata.h).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_navdata.h"
#include "navdb/navdb.h"
#include "navdb/path.h"
#include "planner/routing/airway.h"
#include "planner/routing/rnav_route.h"
#include "planner/routing/vor_route.h"
#include "planner/state/config.h"
#include "planner/state/route_table.h"

namespace {

using bench_common::conus_database;

std::string sample_database() {
    return std::string(ZELM_SAMPLE_DB) + "/";
}

// Opens the database and airway files of `dir`; false (with the reason in `error`) when
// they cannot be opened.
bool open_database(const std::string& dir, std::string& error) {
    ap_reset();
    awy_reset();
    setenv("NAV_FILES", dir.c_str(), 1);
    if (ap_open(AP_MODE_FULL) != AP_OPEN_OK) {
        error = ap_last_error();
        return false;
    }
    return awy_open_dir(dir, &error) == 0;
}

// A route of the two database fixes.
bool two_point_route(const char* from, const char* to) {
    route_reset();
    for (const char* id : {from, to}) {
        char key[IDENT_LEN];
        field_set(key, id);
        nav_record rec{};
        if (ap_find(rec, key) != AP_FOUND) return false;
        if (route_insert_fix(rec, route_count - 1) != 0) return false;
    }
    route_cursor = 0;
    return true;
}

// Opens the database in `dir` with the shipped configuration; false, the benchmark
// skipped, when there is none.
bool open_for_bench(benchmark::State& state, const std::string& dir) {
    std::string error;
    if (dir.empty() || !open_database(dir, error)) {
        state.SkipWithError(("no database: " + error).c_str());
        return false;
    }
    config_reset();
    return true;
}

// Times `leg` on a fresh two-point route from -> to in every iteration, the route built
// untimed; false, the benchmark skipped, when a fix is not in the database.
template <class Leg>
bool time_leg(benchmark::State& state, const char* from, const char* to, Leg leg) {
    for (auto _ : state) {
        state.PauseTiming();
        if (!two_point_route(from, to)) {
            state.ResumeTiming();
            state.SkipWithError("a fix is not in the database");
            return false;
        }
        state.ResumeTiming();
        leg();
    }
    return true;
}

void vor_bench(benchmark::State& state, const std::string& dir, const char* from, const char* to,
               uint16_t altitude) {
    if (!open_for_bench(state, dir)) return;
    std::vector<vor_vertex> vertices(VOR_MAX_VERTICES);
    std::vector<int16_t> map(AWY_PTS_ENTRIES);
    vor_route_state s;
    int32_t inserted = 0;
    int16_t result = VOR_OK;
    const bool timed = time_leg(state, from, to, [&] {
        s = vor_route_state{};
        s.tables = {vertices.data(), VOR_MAX_VERTICES, map.data()};
        result = vor_route_load(s, 0, altitude);
        if (result == VOR_OK) result = vor_route_search(s);
        if (result == VOR_OK) result = vor_route_construct(s, &inserted);
    });
    if (!timed) return;
    // A chain longer than the route table holds is refused whole: its length is the
    // figure, and the timing is that of the search that found it.
    state.counters["chain"] = double(vor_route_path_length(s));
    state.counters["route_full"] = result == VOR_ROUTE_FULL ? 1 : 0;
    if (result != VOR_OK && result != VOR_ROUTE_FULL) {
        state.SkipWithError(("no chain, result " + std::to_string(result)).c_str());
        return;
    }
    route_recompute_legs();
    double nm = 0;
    for (int i = 0; i + 1 < route_count; ++i) nm += route_wpt[i].distance;
    state.counters["vertices"] = double(s.count);
    state.counters["navaids"] = double(s.direct_limit);
    state.counters["expanded"] = double(s.expanded);
    state.counters["inserted"] = double(inserted);
    state.counters["nm"] = nm;
}

void rnav_bench(benchmark::State& state, const std::string& dir, const char* from, const char* to,
                uint16_t altitude) {
    if (!open_for_bench(state, dir)) return;
    std::vector<rnav_vor> vors(vor_table_size);
    rnav_table t;
    int32_t inserted = 0;
    int16_t result = RNAV_OK;
    const bool timed = time_leg(state, from, to, [&] {
        t = rnav_table{vors.data(), int32_t(vors.size()), 0};
        result = rnav_load(t);
        route_recompute_legs();
        if (result == RNAV_OK) result = rnav_walk_legs(t, altitude, &inserted);
    });
    if (!timed) return;
    if (result != RNAV_OK) {
        state.SkipWithError(("result " + std::to_string(result)).c_str());
        return;
    }
    state.counters["vors"] = double(t.count);
    state.counters["inserted"] = double(inserted);
}

// The sample: a short leg, a medium one, and the longest across its box.
void BM_VorSampleShort(benchmark::State& s) {
    vor_bench(s, sample_database(), "SFO", "SNS", 9000);
}
void BM_VorSampleMedium(benchmark::State& s) {
    vor_bench(s, sample_database(), "SFO", "LAS", 9000);
}
void BM_VorSampleLongest(benchmark::State& s) {
    vor_bench(s, sample_database(), "ACV", "BLH", 11000);
}
void BM_VorConusSfoDen(benchmark::State& s) {
    vor_bench(s, conus_database(), "KSFO", "KDEN", 17000);
}
void BM_VorConusSfoBos(benchmark::State& s) {
    vor_bench(s, conus_database(), "KSFO", "KBOS", 17000);
}
void BM_RnavSampleShort(benchmark::State& s) {
    rnav_bench(s, sample_database(), "KSFO", "KSBA", 9000);
}
void BM_RnavSampleMedium(benchmark::State& s) {
    rnav_bench(s, sample_database(), "KSFO", "KLAS", 9000);
}
void BM_RnavSampleLongest(benchmark::State& s) {
    rnav_bench(s, sample_database(), "KACV", "KBLH", 9000);
}
void BM_RnavConusSfoDen(benchmark::State& s) {
    rnav_bench(s, conus_database(), "KSFO", "KDEN", 17000);
}
void BM_RnavConusSfoBos(benchmark::State& s) {
    rnav_bench(s, conus_database(), "KSFO", "KBOS", 17000);
}

BENCHMARK(BM_VorSampleShort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VorSampleMedium)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VorSampleLongest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VorConusSfoDen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VorConusSfoBos)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RnavSampleShort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RnavSampleMedium)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RnavSampleLongest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RnavConusSfoDen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RnavConusSfoBos)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
