// The planner's whole-file scans over the conterminous United States: the name search
// with a wildcard and the out-of-service scan. The database is built once by navimport
// from the full published data (ZELM_NAVDATA_DIR, the environment's or the build's)
// into a temporary directory; each iteration scans the open database. The counters are
// the records examined and found.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "navdb/navdb.h"
#include "planner/dbmaint/ots_scan.h"
#include "planner/dbmaint/search.h"
#include "planner/state/config.h"

namespace fs = std::filesystem;

namespace {

// The database, built on first use; empty when navimport failed (the message says why).
struct us_database {
    fs::path dir;
    std::string error;
    us_database() {
        std::string pattern = (fs::temp_directory_path() / "search-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            error = "mkdtemp failed";
            return;
        }
        dir = pattern;
        const char* env = std::getenv("ZELM_NAVDATA_DIR");
        const std::string nav = env != nullptr ? env : ZELM_NAVDATA_DIR;
        const std::string cmd = std::string(ZELM_BIN_DIR) + "/navimport --xplane " + nav +
                                "/xp-2013.10 --wxl " + nav +
                                "/nasr-2015/WXL.txt --box 24,-125,50,-66 --out " +
                                (dir / "db").string() + " >/dev/null 2>&1";
        const int status = std::system(cmd.c_str());
        if (status != 0) error = "navimport failed: " + cmd;
    }
    ~us_database() {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
};

// Opens the database for a benchmark; false (with the benchmark skipped) when it fails.
bool open_us(benchmark::State& state) {
    static us_database db;
    if (!db.error.empty()) {
        state.SkipWithError(db.error.c_str());
        return false;
    }
    setenv("NAV_FILES", ((db.dir / "db").string() + "/").c_str(), 1);
    if (ap_open(AP_MODE_FULL) != AP_OPEN_OK) {
        state.SkipWithError(ap_last_error().c_str());
        return false;
    }
    config_reset();
    return true;
}

void name_search_bench(benchmark::State& state, const char* classes, const char* pattern) {
    if (!open_us(state)) return;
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
BENCHMARK(BM_OtsScan)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
