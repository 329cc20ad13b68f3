// navimport on real data: the bundled sample (California and Nevada), the
// conterminous United States from the full published data, and the NASR fixture (in
// the sample's box and whole). Each iteration runs the
// program into a fresh directory; the counters are the counts it prints. The published
// data are those of bench/bench_navdata.h.
#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_navdata.h"
#include "bench/ratio_reporter.h"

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
    import_bench(state, "--nasr " + std::string(ZELM_SOURCE_DIR) +
                            "/data/nasr-2026-02-19 --box 32,-125,42.1,-114");
}

// The NASR fixture without a box: every navaid of the whole NAV_BASE.
void BM_ImportNasrWholeNavBase(benchmark::State& state) {
    import_bench(state, "--nasr " + std::string(ZELM_SOURCE_DIR) + "/data/nasr-2026-02-19");
}

// The floor of the conterminous import: only inflating its compressed inputs, through
// zlib's stream and through libdeflate's whole buffers.
std::vector<std::string> conus_inputs() {
    std::vector<std::string> paths;
    const std::string xp = bench_common::navdata_dir() + "/xp-2013.10/";
    for (const char* name :
         {"apt.dat.gz", "nav.dat.gz", "fix.dat.gz", "awy.dat.gz", "metar.dat.gz"})
        paths.push_back(xp + name);
    return paths;
}

void BM_InflateConusZlib(benchmark::State& state) {
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        size_t bytes = 0;
        for (const std::string& path : conus_inputs()) {
            gzFile f = gzopen(path.c_str(), "rb");
            if (f == nullptr) {
                state.SkipWithError(("cannot open " + path).c_str());
                return;
            }
            int n;
            while ((n = gzread(f, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0)
                bytes += static_cast<size_t>(n);
            gzclose(f);
        }
        benchmark::DoNotOptimize(bytes);
    }
}

void BM_InflateConusLibdeflate(benchmark::State& state) {
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    std::vector<std::string> packed;
    for (const std::string& path : conus_inputs()) {
        std::ifstream in(path, std::ios::binary);
        packed.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (packed.back().size() < 18) {
            state.SkipWithError(("cannot read " + path).c_str());
            libdeflate_free_decompressor(d);
            return;
        }
    }
    std::string out;
    for (auto _ : state) {
        for (const std::string& p : packed) {
            // Files read and inflated each round, as the import does.
            std::string copy = p;
            const unsigned char* t =
                reinterpret_cast<const unsigned char*>(copy.data()) + copy.size() - 4;
            out.resize(size_t{t[0]} | size_t{t[1]} << 8 | size_t{t[2]} << 16 | size_t{t[3]} << 24);
            size_t made = 0;
            libdeflate_gzip_decompress(d, copy.data(), copy.size(), out.data(), out.size(), &made);
            benchmark::DoNotOptimize(made);
        }
    }
    libdeflate_free_decompressor(d);
}

BENCHMARK(BM_ImportSample)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ImportConterminousUs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportNasrFixture)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ImportNasrWholeNavBase)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_InflateConusZlib)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InflateConusLibdeflate)->Unit(benchmark::kMillisecond)->Iterations(3);

// The console table, then the conterminous import's time over the time of inflating its
// inputs alone, measured in the same run.
void print_ratios(const bench_common::run_figures& figures) {
    auto find = [&](const std::string& prefix) {
        for (const auto& [name, f] : figures)
            if (name.rfind(prefix, 0) == 0) return f.time;
        return 0.0;
    };
    const double import_ms = find("BM_ImportConterminousUs");
    for (const char* floor : {"BM_InflateConusZlib", "BM_InflateConusLibdeflate"}) {
        const double floor_ms = find(floor);
        if (import_ms > 0 && floor_ms > 0)
            std::printf("conterminous import / %s: %.2f (%.0f ms / %.0f ms)\n", floor + 3,
                        import_ms / floor_ms, import_ms, floor_ms);
    }
}

}  // namespace

int main(int argc, char** argv) {
    return bench_common::run_with_ratios(argc, argv, print_ratios);
}
