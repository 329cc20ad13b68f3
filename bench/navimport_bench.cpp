// navimport on real data: the bundled sample (California and Nevada), the
// conterminous United States from the full published data, and the NASR fixture (in
// the sample's box and whole). Each iteration runs the
// program into a fresh directory; the counters are the counts it prints. The published
// data are those of bench/bench_navdata.h.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "bench/bench_navdata.h"

namespace fs = std::filesystem;

namespace {

struct run_output {
    int status = -1;
    std::string text;
};

run_output run(const std::string& cmd) {
    run_output out;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (p == nullptr) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.text.append(buf, n);
    int st = pclose(p);
    out.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return out;
}

// The number printed after a count's label, or -1.
double count_of(const std::string& text, const std::string& label) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        size_t at = line.find(label);
        if (at == std::string::npos) continue;
        return std::atof(line.substr(line.find_last_of(' ') + 1).c_str());
    }
    return -1;
}

void import_bench(benchmark::State& state, const std::string& args) {
    std::string pattern = (fs::temp_directory_path() / "navimport-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    const fs::path dir = pattern;
    run_output last;
    for (auto _ : state) {
        fs::remove_all(dir / "db");
        auto t0 = std::chrono::steady_clock::now();
        last = run(std::string(ZELM_BIN_DIR) + "/navimport " + args + " --out " +
                   (dir / "db").string());
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    fs::remove_all(dir);
    if (last.status != 0) {
        state.SkipWithError(("navimport failed: " + last.text).c_str());
        return;
    }
    for (const char* label :
         {"records in all", "airports written", "VORs written", "NDBs written",
          "intersections written", "airways written", "airway nodes written",
          "intersections made at airway positions", "preferred-route files written"}) {
        double v = count_of(last.text, label);
        if (v >= 0) state.counters[label] = v;
    }
}

void BM_ImportSample(benchmark::State& state) {
    const std::string data = std::string(ZELM_SOURCE_DIR) + "/data";
    import_bench(state,
                 "--xplane " + data + "/xplane --wxl " + data + "/WXL.txt --box 32,-125,42.1,-114");
}

void BM_ImportConterminousUs(benchmark::State& state) {
    import_bench(state, bench_common::conus_import_args());
}

// The NASR fixture in the sample's box: the excerpts and the part of NAV_BASE inside.
void BM_ImportNasrFixture(benchmark::State& state) {
    import_bench(state, "--nasr " + bench_common::navdata_dir() +
                            "/nasr-2026-02-19 --box 32,-125,42.1,-114");
}

// The NASR fixture without a box: every navaid of the whole NAV_BASE.
void BM_ImportNasrWholeNavBase(benchmark::State& state) {
    import_bench(state, "--nasr " + bench_common::navdata_dir() + "/nasr-2026-02-19");
}

BENCHMARK(BM_ImportSample)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ImportConterminousUs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportNasrFixture)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ImportNasrWholeNavBase)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
