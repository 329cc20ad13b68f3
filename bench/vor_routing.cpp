// VOR routing and RNAV waypoint routing on real data: the bundled sample (California and
// Nevada) for a short, a medium and the longest leg across its box, and the
// conterminous United States that navimport builds from the full published data
// (coast to mountains, coast to coast). Each iteration is one whole calculation on a
// fresh two-point route: load, search (or walk) and construction. The counters are the
// vertices of the table, the vertices expanded, the fixes of the chain and those
// inserted, and the nm flown.
//
// Each VOR leg runs twice: from memory, as the planner routes (the nodes of airway.nod
// and the data files in memory), and with the same search reading one node and one
// record at a time from the files, as earlier versions did (the "FromFile" rows). The
// end of the run prints memory over file for each leg, on the medians when the run has
// repetitions (--benchmark_repetitions=N), and the conterminous legs from KSFO by vertex
// count (BM_VorConusFromSfo/<destination>), so that the growth shows.
//
// The conterminous database is built once and kept (bench/bench_navdata.h).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_navdata.h"
#include "bench/ratio_reporter.h"
#include "formats/config.h"
#include "navdb/data_view.h"
#include "navdb/navdb.h"
#include "navdb/path.h"
#include "planner/routing/airway.h"
#include "planner/routing/rnav_route.h"
#include "planner/routing/vor_route.h"
#include "planner/state/flight_params.h"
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

// The same search reading the files (from_file) or memory.
void read_from_file(bool from_file) {
    awy_read_nodes_from_file(from_file);
    ap_view_use(!from_file);
}

void vor_bench(benchmark::State& state, const std::string& dir, const char* from, const char* to,
               uint16_t altitude, bool from_file) {
    if (!open_for_bench(state, dir)) return;
    read_from_file(from_file);
    struct restore {
        ~restore() { read_from_file(false); }
    } keep;
    std::vector<vor_vertex> vertices(VOR_MAX_VERTICES);
    std::vector<int16_t> map(AWY_PTS_ENTRIES);
    vor_route_state s;
    flight_params_state flight;
    flight.operating_altitude = altitude;
    int32_t inserted = 0;
    int16_t result = VOR_OK;
    const bool timed = time_leg(state, from, to, [&] {
        s = vor_route_state{};
        s.tables = {vertices.data(), VOR_MAX_VERTICES, map.data()};
        result = vor_route_load(s, {route_table, flight, config}, 0);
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
    flight_params_state flight;
    flight.operating_altitude = altitude;
    int32_t inserted = 0;
    int16_t result = RNAV_OK;
    const bool timed = time_leg(state, from, to, [&] {
        t = rnav_table{vors.data(), int32_t(vors.size()), 0};
        result = rnav_load(t, route_table);
        route_recompute_legs();
        if (result == RNAV_OK) result = rnav_walk_legs(t, flight, config, &inserted);
    });
    if (!timed) return;
    if (result != RNAV_OK) {
        state.SkipWithError(("result " + std::to_string(result)).c_str());
        return;
    }
    state.counters["vors"] = double(t.count);
    state.counters["inserted"] = double(inserted);
}

// One timed leg: the benchmark's name, the database (the sample's or the conterminous
// one, built only when a leg on it runs), the two fixes and the altitude.
struct leg_case {
    std::string name;
    bool conus;
    const char* from;
    const char* to;
    uint16_t altitude;
};

// On the sample a short leg, a medium one and the longest across its box; on the
// conterminous database coast to mountains and coast to coast.
const leg_case vor_legs[] = {
    {"BM_VorSampleShort", false, "SFO", "SNS", 9000},
    {"BM_VorSampleMedium", false, "SFO", "LAS", 9000},
    {"BM_VorSampleLongest", false, "ACV", "BLH", 11000},
    {"BM_VorConusSfoDen", true, "KSFO", "KDEN", 17000},
    {"BM_VorConusSfoBos", true, "KSFO", "KBOS", 17000},
};
// From KSFO eastwards at 17,000 ft, ever more vertices.
const leg_case vertex_legs[] = {
    {"BM_VorConusFromSfo/KRNO", true, "KSFO", "KRNO", 17000},
    {"BM_VorConusFromSfo/KSLC", true, "KSFO", "KSLC", 17000},
    {"BM_VorConusFromSfo/KDEN", true, "KSFO", "KDEN", 17000},
    {"BM_VorConusFromSfo/KOMA", true, "KSFO", "KOMA", 17000},
    {"BM_VorConusFromSfo/KORD", true, "KSFO", "KORD", 17000},
    {"BM_VorConusFromSfo/KCLE", true, "KSFO", "KCLE", 17000},
    {"BM_VorConusFromSfo/KBOS", true, "KSFO", "KBOS", 17000},
};
const leg_case rnav_legs[] = {
    {"BM_RnavSampleShort", false, "KSFO", "KSBA", 9000},
    {"BM_RnavSampleMedium", false, "KSFO", "KLAS", 9000},
    {"BM_RnavSampleLongest", false, "KACV", "KBLH", 9000},
    {"BM_RnavConusSfoDen", true, "KSFO", "KDEN", 17000},
    {"BM_RnavConusSfoBos", true, "KSFO", "KBOS", 17000},
};

std::string database_of(const leg_case& c) {
    return c.conus ? conus_database() : sample_database();
}

using bench_common::FROM_FILE;

// The console table, then memory over file for each VOR leg and the legs by vertex
// count.
void print_ratios(const bench_common::run_figures& figures) {
    bench_common::print_memory_over_file(figures, "VOR leg", 28);
    std::printf("\n%-34s %9s %10s %14s\n", "by vertex count", "vertices", "ms", "us/vertex");
    std::vector<std::pair<double, std::string>> by_vertices;
    for (const auto& [name, f] : figures) {
        auto v = f.counters.find("vertices");
        if (name.starts_with("BM_VorConusFromSfo/") && v != f.counters.end() && v->second > 0)
            by_vertices.push_back({v->second, name});
    }
    std::sort(by_vertices.begin(), by_vertices.end());
    for (const auto& [vertices, name] : by_vertices) {
        const double ms = figures.at(name).time;
        std::printf("%-34s %9.0f %10.3f %14.2f\n", name.c_str(), vertices, ms,
                    1000.0 * ms / vertices);
    }
}

}  // namespace

int main(int argc, char** argv) {
    for (const leg_case& c : vor_legs) {
        for (bool from_file : {false, true}) {
            benchmark::RegisterBenchmark((c.name + (from_file ? FROM_FILE : "")).c_str(),
                                         [c, from_file](benchmark::State& s) {
                                             vor_bench(s, database_of(c), c.from, c.to, c.altitude,
                                                       from_file);
                                         })
                ->Unit(benchmark::kMillisecond);
        }
    }
    for (const leg_case& c : vertex_legs) {
        benchmark::RegisterBenchmark(c.name.c_str(), [c](benchmark::State& s) {
            vor_bench(s, database_of(c), c.from, c.to, c.altitude, false);
        })->Unit(benchmark::kMillisecond);
    }
    for (const leg_case& c : rnav_legs) {
        benchmark::RegisterBenchmark(c.name.c_str(), [c](benchmark::State& s) {
            rnav_bench(s, database_of(c), c.from, c.to, c.altitude);
        })->Unit(benchmark::kMillisecond);
    }
    return bench_common::run_with_ratios(argc, argv, print_ratios);
}
