// The kneeboard PDF of a route file.
#include "utilities/routex/pdf_export.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "formats/route_file.h"
#include "navdb/navdb.h"
#include "planner/flight/aircraft.h"
#include "planner/flight/navlog.h"
#include "planner/flight/wb_session.h"
#include "planner/flight/winds_forecast.h"
#include "planner/output/kneeboard.h"
#include "planner/output/wb_page.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"
#include "utilities/open_database.h"
#include "utilities/program_end.h"
#include "utilities/routex/environment.h"
#include "utilities/routex/route_load.h"

namespace {

// Never returns, which export_pdf relies on: the code after each call assumes the argument was
// good.
[[noreturn]] void bad_line(const std::string& what) {
    std::fprintf(stderr,
                 "routex: %s\nusage: routex export --format pdf [--paper %s] "
                 "ROUTE.ROU OUT.pdf\n",
                 what.c_str(), kneeboard_paper_names());
    std::exit(2);
}

// The aircraft, then the route's own cruise values, then the environment's.
void flight_values() {
    // Values are set in rising order of precedence, each step overwriting the one before, so the
    // order of the blocks decides which source wins.
    if (const char* name = std::getenv("AIRCRAFT"); name && *name) {
        std::snprintf(aircraft_name, sizeof aircraft_name, "%s", name);
        if (aircraft_load() != 0)
            stop_program(std::string("routex: AIRCRAFT=") + name + ": no file " + aircraft_name +
                         ".dat");
    } else {
        aircraft_name[0] = '\0';
        aircraft_load();
        // Without a named aircraft the altitude starts from zero, so only a cruise waypoint or
        // ALTITUDE can supply one.
        operating_altitude = 0;
    }
    for (int i = 0; i < route_count; ++i)
        if (route_wpt[i].alt_mark == 'D' && route_wpt[i].altitude > 0) {
            operating_altitude = route_wpt[i].altitude;
            break;
        }
    // The loop stops one short of the end: an airspeed on the last waypoint, which has no leg
    // after it, is not taken.
    for (int i = 0; i + 1 < route_count; ++i)
        if (route_wpt[i].tas_mark == 'D' && route_wpt[i].tas > 0) {
            true_airspeed = route_wpt[i].tas;
            break;
        }
    double v = 0;
    // A variable that is unset, malformed or out of range leaves the earlier value alone. The
    // limit is the largest uint16_t, and a fraction is dropped: 8500.5 becomes 8500.
    if (routex_env_number("ALTITUDE", 65535, v)) operating_altitude = static_cast<uint16_t>(v);
    if (routex_env_number("TAS", 9999, v)) true_airspeed = static_cast<float>(v);
}

}  // namespace

bool is_pdf_export(const std::vector<std::string>& args) {
    // The size is tested first so that the three words can be indexed. The format must directly
    // follow "export"; main asks this before it searches the command table, so other forms go to
    // routex_export.
    return args.size() >= 3 && args[0] == "export" && args[1] == "--format" && args[2] == "pdf";
}

int export_pdf(const std::vector<std::string>& args) {
    kneeboard_options options;
    std::vector<std::string> files;
    for (std::size_t i = 3; i < args.size(); ++i) {
        // The option may stand before, between or after the file names, and the last one given
        // wins.
        if (args[i] == "--paper") {
            if (i + 1 >= args.size()) bad_line("--paper takes a paper size");
            if (!kneeboard_paper_of(args[i + 1], options.paper))
                bad_line("unknown paper \"" + args[i + 1] + "\"");
            ++i;
        } else {
            // Any other word counts as a file name, so a mistyped option is caught by the count of
            // two below.
            files.push_back(args[i]);
        }
    }
    if (files.size() != 2) bad_line("export --format pdf takes a route file and an output file");
    const std::string& route_path = files[0];
    const std::string& out_path = files[1];

    routex_load_route(route_path);
    open_database_or_stop(AP_MODE_FULL);
    // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole path is taken as the
    // name.
    std::string stem = route_path.substr(route_path.rfind('/') + 1);
    std::snprintf(route_name, sizeof route_name, "%.12s", stem.c_str());
    // Needs the route table already loaded, and must precede the navigation log, which is computed
    // from the values set here.
    flight_values();
    navlog_calculate(route_table, flight_params, aircraft, winds_forecast);

    options.now = std::time(nullptr);
    // The weight and balance of the route's loading gets a page of its own where the
    // aircraft has a .wb file; a damaged loading file is named and left out.
    wb_session_reset();
    const std::string wb_error = wb_loading_restore(route_path);
    if (!wb_error.empty()) std::fprintf(stderr, "routex: %s\n", wb_error.c_str());
    const kneeboard_extra wb = wb_error.empty() ? wb_page_extra() : kneeboard_extra{};
    // Only a pointer is stored, so wb has to outlive the kneeboard_write call.
    if (wb.draw) options.extra = &wb;
    std::string error;
    // The outcome is held back so that the database is closed before stop_program can end the run.
    bool ok = kneeboard_write(options, out_path, error);
    ap_close();
    if (!ok) stop_program("routex: " + error);
    std::printf("routex: wrote %s (navigation log, %s, %d points)\n", out_path.c_str(),
                options.paper.name, int(route_count));
    return 0;
}
