// The planner's whole-file scans over the conterminous United States: the name search
// with a wildcard and the out-of-service scan, on the database navimport builds once from
// the full published data (bench/bench_navdata.h); each iteration scans the open
// database. The counters are the records examined and found. The name search runs
// twice: from the mapped data file, as the planner searches, and reading each record
// from the file (the "FromFile" rows); the end of the run prints memory over file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_navdata.h"
#include "bench/ratio_reporter.h"
#include "formats/config.h"
#include "navdb/data_view.h"
#include "navdb/navdb.h"
#include "planner/commands/ots_scan.h"
#include "planner/dbmaint/search.h"

namespace {

// Opens the database for a benchmark; false (with the benchmark skipped) when it fails.
bool open_us(benchmark::State& state) {
    const std::string dir = bench_common::conus_database();
    if (dir.empty()) {
        state.SkipWithError("navimport could not build the conterminous database");
        return false;
    }
    setenv("NAV_FILES", dir.c_str(), 1);
    if (ap_open(AP_MODE_FULL) != AP_OPEN_OK) {
        state.SkipWithError(ap_last_error().c_str());
        return false;
    }
    config_reset();
    return true;
}

void name_search_bench(benchmark::State& state, const char* classes, const char* pattern,
                       bool from_file = false) {
    if (!open_us(state)) return;
    ap_view_use(!from_file);
    struct restore {
        ~restore() { ap_view_use(true); }
    } keep;
    int examined = 0, found = 0;
    for (auto _ : state) {
        found = 0;
        examined = name_search_scan(classes, pattern, [&](const nav_record&) {
            ++found;
            return true;
        });
        benchmark::DoNotOptimize(found);
    }
    state.counters["records"] = ap_nav_count();
    state.counters["examined"] = examined;
    state.counters["found"] = found;
    ap_close();
}

void BM_NameSearchAirportsWildcard(benchmark::State& state) {
    name_search_bench(state, "A", "SAN*O");
}
void BM_NameSearchAllWildcard(benchmark::State& state) {
    name_search_bench(state, "ANV", "K?N*Y");
}
void BM_NameSearchAirportsWildcardFromFile(benchmark::State& state) {
    name_search_bench(state, "A", "SAN*O", true);
}
void BM_NameSearchAllWildcardFromFile(benchmark::State& state) {
    name_search_bench(state, "ANV", "K?N*Y", true);
}

void BM_OtsScan(benchmark::State& state) {
    if (!open_us(state)) return;
    std::vector<ots_entry> list(OTS_SCAN_MAX);
    int n = 0;
    for (auto _ : state) {
        n = ots_collect(NAV_FLAG_OTS_I | NAV_FLAG_OTS_II, OTS_ORDER_STATE, list.data());
        benchmark::DoNotOptimize(n);
    }
    state.counters["records"] = ap_nav_count();
    state.counters["listed"] = n;
    ap_close();
}

BENCHMARK(BM_NameSearchAirportsWildcard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NameSearchAllWildcard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NameSearchAirportsWildcardFromFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NameSearchAllWildcardFromFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OtsScan)->Unit(benchmark::kMillisecond);

}  // namespace

// The console table, then memory over file for each search.
int main(int argc, char** argv) {
    return bench_common::run_with_ratios(argc, argv, [](const bench_common::run_figures& f) {
        bench_common::print_memory_over_file(f, "search", 32);
    });
}
