// navimport - builds the navigation database and the airway files from published
// navigation data (X-Plane / FlightGear text formats, optionally the FAA's weather
// reporting locations).
//
//   navimport --xplane DIR --out DIR [--wxl FILE] [--box SOUTH,WEST,NORTH,EAST]
//             [--all-fixes] [--all-airports]
//
// Prints what it read and wrote and exits 0; anything that stops it is reported on the
// error stream, prefixed "navimport: ", with the file and line or the counts, exit status
// 1, and the destination is left as it was. A replacement that an earlier run left
// unfinished (killed, power lost) is rolled back first.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "planner/state/version.h"
#include "platform/usage.h"
#include "utilities/navimport/import.h"
#include "utilities/navimport/output.h"
#include "utilities/navimport/xp_input.h"

namespace {

const char USAGE[] =
    "usage: navimport --xplane DIR --out DIR [--wxl FILE] [--box SOUTH,WEST,NORTH,EAST]\n"
    "                 [--all-fixes] [--all-airports]\n";

int usage_error(const std::string& what) {
    std::fprintf(stderr, "navimport: %s\n%s", what.c_str(), USAGE);
    return 1;
}

void print_counts(const import_counts& counts) {
    for (const auto& [label, value] : counts.values)
        std::printf("  %-58s %7ld\n", label.c_str(), value);
}

}  // namespace

int main(int argc, char** argv) {
    usage_check(argc, argv, -1, PROGRAM_VERSION, USAGE);
    std::string xplane, out, wxl_path;
    import_options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string* into) {
            if (i + 1 >= argc) return false;
            *into = argv[++i];
            return true;
        };
        std::string box;
        if (arg == "--xplane") {
            if (!value(&xplane)) return usage_error("--xplane needs a directory");
        } else if (arg == "--out") {
            if (!value(&out)) return usage_error("--out needs a directory");
        } else if (arg == "--wxl") {
            if (!value(&wxl_path)) return usage_error("--wxl needs a file");
        } else if (arg == "--box") {
            if (!value(&box) || !parse_box(box, &options.box)) {
                return usage_error(
                    "--box needs SOUTH,WEST,NORTH,EAST in signed degrees, south <= north");
            }
        } else if (arg == "--all-fixes") {
            options.all_fixes = true;
        } else if (arg == "--all-airports") {
            options.all_airports = true;
        } else {
            return usage_error("unknown argument \"" + arg + "\"");
        }
    }
    if (xplane.empty() || out.empty()) return usage_error("--xplane and --out are required");
    options.mtime = static_cast<int32_t>(std::time(nullptr));

    try {
        if (output_recover(out)) {
            std::printf(
                "navimport: %s: rolled back the replacement an earlier run left "
                "unfinished; the old database is back\n",
                out.c_str());
        }
        std::printf("navimport: reading %s\n", xplane.c_str());
        xp_data data = xp_read_dir(xplane);
        std::vector<wxl_station> wxl;
        if (!wxl_path.empty()) {
            std::printf("navimport: reading %s\n", wxl_path.c_str());
            wxl = wxl_read(wxl_path);
        }
        import_result result = import_build(data, wxl_path.empty() ? nullptr : &wxl, options);
        print_counts(result.counts);
        auto problems = import_limit_problems(result);
        if (!problems.empty()) {
            for (const std::string& p : problems)
                std::fprintf(stderr, "navimport: too much data: %s\n", p.c_str());
            std::fprintf(stderr, "navimport: nothing written; choose a smaller --box\n");
            return 1;
        }
        output_write(result, out);
        std::printf("navimport: wrote %s (data cycle %s)\n", out.c_str(),
                    data.cycle.empty() ? "unknown" : data.cycle.c_str());
    } catch (const import_failure& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "navimport: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "navimport: %s\n", e.what());
        return 1;
    }
    // What was written must also have been said: a report lost on a full disk fails.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "navimport: cannot write the standard output: %s\n",
                     std::strerror(errno));
        return 1;
    }
    return 0;
}
