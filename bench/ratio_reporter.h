// A benchmark program's report: Google Benchmark's console table, then the program's own
// comparisons printed from one figure per benchmark, the median of its repetitions
// (--benchmark_repetitions=N) or else its one run.
//
// Contract: `run_with_ratios` runs the benchmarks the command line names and ends with
// the program's `print` given every figure kept, by the benchmark's whole name
// (run_name.str(): "BM_find_zelm/1000", "BM_ImportSample/iterations:5/manual_time");
// runs that failed are left out. It returns main's exit status.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench_common {

struct run_figure {
    std::string function;  // the name without its arguments: "BM_find_zelm"
    std::string args;      // the arguments: "1000"; "" for none
    double time = 0;       // real time per iteration, in the benchmark's unit
    benchmark::UserCounters counters;
    bool median = false;  // the time is the median of repetitions
};

using run_figures = std::map<std::string, run_figure>;
using ratio_printer = std::function<void(const run_figures&)>;

class ratio_reporter : public benchmark::ConsoleReporter {
  public:
    explicit ratio_reporter(ratio_printer print) : print_(std::move(print)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type != Run::RT_Iteration && !median) continue;
            // The run's own name (without the aggregate's suffix); a median replaces a
            // single run's figure.
            run_figure& f = figures_[r.run_name.str()];
            if (median || !f.median) {
                f.function = r.run_name.function_name;
                f.args = r.run_name.args;
                f.time = r.GetAdjustedRealTime();
                f.counters = r.counters;
                f.median = median;
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        print_(figures_);
    }

  private:
    ratio_printer print_;
    run_figures figures_;
};

inline int run_with_ratios(int argc, char** argv, ratio_printer print) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ratio_reporter reporter(std::move(print));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

// The suffix of a benchmark that reads each record from the file, beside the one of the
// same name that reads the mapped data.
inline constexpr char FROM_FILE[] = "FromFile";

// The table of memory over file: each benchmark that has a FROM_FILE twin, its time, the
// twin's and their ratio, under a first column headed `what`, `width` characters wide.
inline void print_memory_over_file(const run_figures& figures, const char* what, int width) {
    std::printf("\n%-*s %12s %12s %12s\n", width, what, "memory (ms)", "file (ms)", "memory/file");
    for (const auto& [name, f] : figures) {
        auto file = figures.find(name + FROM_FILE);
        if (file == figures.end()) continue;
        std::printf("%-*s %12.3f %12.3f %12.2f\n", width, name.c_str(), f.time, file->second.time,
                    f.time / file->second.time);
    }
}

}  // namespace bench_common
