// navimport - builds the navigation database and the airway files from published
// navigation data: the FAA's 28-day NASR subscription (CSV edition, with its preferred
// routes), or the X-Plane / FlightGear text formats (optionally with the FAA's weather
// reporting locations).
//
//   navimport --nasr DIR|ZIP --out DIR [--routes DIR] [--box SOUTH,WEST,NORTH,EAST]
//             [--all-fixes] [--all-airports] [--aircraft-class J|M|P|Q] [--ceiling FEET]
//   navimport --fetch-nasr [--next] --out DIR [--routes DIR] [--box ...] [...]
//   navimport --xplane DIR --out DIR [--wxl FILE] [--box SOUTH,WEST,NORTH,EAST]
//             [--all-fixes] [--all-airports]
//   navimport --out DIR
//
// Prints what it read and wrote and exits 0; anything that stops it is reported on the
// error stream, prefixed "navimport: ", with the file and line or the counts, exit status
// 1, and the destination is left as it was. A replacement that an earlier run left
// unfinished (killed, power lost) is rolled back first; `--out DIR` alone does only that.
// The preferred routes are chosen for the aircraft of --aircraft-class (tower en-route
// control class, default Q: a non-jet below 190 kt) that flies no higher than --ceiling.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>

#include "formats/version.h"
#include "platform/text_escape.h"
#include "platform/usage.h"
#include "utilities/navimport/import.h"
#include "utilities/navimport/nasr_build.h"
#include "utilities/navimport/nasr_fetch.h"
#include "utilities/navimport/nasr_input.h"
#include "utilities/navimport/nasr_routes.h"
#include "utilities/navimport/nasr_zip.h"
#include "utilities/navimport/output.h"
#include "utilities/navimport/xp_input.h"

namespace {

const char USAGE[] =
    "usage: navimport --nasr DIR|ZIP --out DIR [--routes DIR] [--box SOUTH,WEST,NORTH,EAST]\n"
    "                 [--all-fixes] [--all-airports] [--aircraft-class J|M|P|Q]\n"
    "                 [--ceiling FEET]\n"
    "       navimport --fetch-nasr [--next] --out DIR [--routes DIR] [--box ...] [...]\n"
    "       navimport --xplane DIR --out DIR [--wxl FILE] [--box SOUTH,WEST,NORTH,EAST]\n"
    "                 [--all-fixes] [--all-airports]\n"
    "       navimport --out DIR  (rolls back a replacement a stopped run left unfinished)\n";

int usage_error(const std::string& what) {
    std::fprintf(stderr, "navimport: %s\n%s", what.c_str(), USAGE);
    return 1;
}

void print_counts(const import_counts& counts) {
    for (const auto& [label, value] : counts.values)
        std::printf("  %-58s %7ld\n", label.c_str(), value);
}

// Refuses an import that does not fit; true when it fits.
bool fits(const import_result& result) {
    auto problems = import_limit_problems(result);
    if (problems.empty()) return true;
    for (const std::string& p : problems)
        std::fprintf(stderr, "navimport: too much data: %s\n", p.c_str());
    std::fprintf(stderr, "navimport: nothing written; choose a smaller --box\n");
    return false;
}

int import_nasr(const std::string& dir, const std::string& out, const std::string& routes_dir,
                const import_options& options) {
    std::printf("navimport: reading %s\n", dir.c_str());
    nasr_unpack_dir unpacked;
    nasr_data data = nasr_read_dir(nasr_source_dir(dir, unpacked));
    std::fflush(stdout);
    for (const std::string& r : data.refused)
        std::fprintf(stderr, "navimport: refused: %s\n", text_escape(r).c_str());
    nasr_result result = nasr_build(data, options);
    for (const std::string& note : result.notes)
        std::fprintf(stderr, "navimport: left out: %s\n", text_escape(note).c_str());
    std::fflush(stderr);
    print_counts(result.db.counts);
    if (!fits(result.db)) return 1;
    std::optional<route_files_stage> routes;
    if (data.have_pfr) routes.emplace(result.routes, routes_dir);
    output_write(result.db, out);
    if (routes) routes->commit();
    std::printf("navimport: wrote %s (NASR cycle effective %s)\n", out.c_str(),
                data.effective.empty() ? "unknown" : data.effective.c_str());
    if (routes) {
        std::printf("navimport: wrote %zu preferred-route files in %s\n", result.routes.size(),
                    routes_dir.c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    usage_check(argc, argv, -1, PROGRAM_VERSION, USAGE);
    std::string xplane, nasr, out, wxl_path, routes_dir;
    import_options options;
    bool fetch = false, next = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string* into) {
            if (i + 1 >= argc) return false;
            *into = argv[++i];
            return true;
        };
        std::string box;
        if (nasr_fetch_argument(arg, fetch, next)) {
        } else if (arg == "--xplane") {
            if (!value(&xplane)) return usage_error("--xplane needs a directory");
        } else if (arg == "--nasr") {
            if (!value(&nasr)) return usage_error("--nasr needs a directory");
        } else if (arg == "--routes") {
            if (!value(&routes_dir)) return usage_error("--routes needs a directory");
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
        } else if (arg == "--aircraft-class") {
            std::string c;
            if (!value(&c) || c.size() != 1 || std::string("JMPQ").find(c[0]) == std::string::npos)
                return usage_error("--aircraft-class needs J, M, P or Q");
            options.aircraft_class = c[0];
        } else if (arg == "--ceiling") {
            std::string c;
            char* end = nullptr;
            long feet = value(&c) ? std::strtol(c.c_str(), &end, 10) : 0;
            if (c.empty() || *end != '\0' || feet < 1000 || feet > 60000)
                return usage_error("--ceiling needs feet, 1000 to 60000");
            options.ceiling = static_cast<int>(feet);
        } else {
            return usage_error("unknown argument \"" + arg + "\"");
        }
    }
    if (fetch && !nasr.empty()) return usage_error("--fetch-nasr and --nasr exclude each other");
    if (next && !fetch) return usage_error("--next goes with --fetch-nasr");
    const bool recover_only = !fetch && xplane.empty() && nasr.empty() && wxl_path.empty() &&
                              routes_dir.empty() && argc == 3;
    if (fetch) nasr = "(fetched)";
    if (!recover_only && (xplane.empty() == nasr.empty() || out.empty()))
        return usage_error("--out and one of --xplane, --nasr and --fetch-nasr are required");
    if (!nasr.empty() && !wxl_path.empty())
        return usage_error("--wxl goes with --xplane (the subscription has WXL_BASE.csv)");
    if (nasr.empty() && !routes_dir.empty()) return usage_error("--routes goes with --nasr");
    if (routes_dir.empty()) routes_dir = out;
    // Every record's time stamp is now, or SOURCE_DATE_EPOCH where a build wants the
    // same bytes from the same data every time.
    options.mtime = static_cast<int32_t>(std::time(nullptr));
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr && *epoch) {
        char* end = nullptr;
        errno = 0;
        const long long seconds = std::strtoll(epoch, &end, 10);
        if (errno != 0 || *end != '\0' || seconds < 0 || seconds > INT32_MAX)
            return usage_error("SOURCE_DATE_EPOCH must be whole seconds since 1970");
        options.mtime = static_cast<int32_t>(seconds);
    }

    try {
        if (output_recover(out)) {
            std::printf(
                "navimport: %s: rolled back the replacement an earlier run left "
                "unfinished; the old database is back\n",
                out.c_str());
        } else if (recover_only) {
            std::printf("navimport: %s: no unfinished replacement to roll back\n", out.c_str());
        }
        if (fetch) nasr = nasr_fetch_or_throw(next);
        if (recover_only) {
            // Nothing more to do.
        } else if (!nasr.empty()) {
            if (import_nasr(nasr, out, routes_dir, options) != 0) return 1;
        } else {
            std::printf("navimport: reading %s\n", xplane.c_str());
            xp_data data = xp_read_dir(xplane);
            std::vector<wxl_station> wxl;
            if (!wxl_path.empty()) {
                std::printf("navimport: reading %s\n", wxl_path.c_str());
                wxl = wxl_read(wxl_path);
            }
            import_result result = import_build(data, wxl_path.empty() ? nullptr : &wxl, options);
            print_counts(result.counts);
            if (!fits(result)) return 1;
            output_write(result, out);
            std::printf("navimport: wrote %s (data cycle %s)\n", out.c_str(),
                        data.cycle.empty() ? "unknown" : data.cycle.c_str());
        }
    } catch (const std::exception& e) {  // import_failure and the library's failures alike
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
