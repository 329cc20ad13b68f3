// routex: a route file to and from the flight-plan formats of panel navigators, tablets,
// simulators and filing forms, for scripts.
//
//   routex export --format gpx|fpl|fms|icao ROUTE.ROU OUT
//   routex export --format pdf [--paper SIZE] ROUTE.ROU OUT.pdf   (pdf_export.h)
//   routex import IN.fpl|IN.gpx ROUTE.ROU
//   routex wb ROUTE.ROU          (routex_wb.h)
//   routex brief ROUTE.ROU
//   routex --help
//
// Export writes OUT in the format ("-" writes to the standard output); the ICAO route
// string is also printed. The cruise altitude and airspeed are those of the
// environment's ALTITUDE and TAS, else of the route's first cruise waypoint. Import
// tells .fpl from GPX by the content, looks each point up in the database and saves
// ROUTE.ROU through its temporary file and backup; the navigation log is computed when
// the planner next recalculates the route. Names mended to fit a format and points taken
// as lat/lon points are reported on the standard output.
//
// The database is found through NAV_FILES. Exit status 0 when the file was written; 1
// when the database, a file or a flight plan is refused (the reason on the error
// stream, nothing written); 2 for a command line it does not know.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "formats/route_file.h"
#include "navdb/navdb.h"
#include "planner/exchange/exchange.h"
#include "planner/exchange/exchange_route.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"
#include "platform/cp437.h"
#include "utilities/open_database.h"
#include "utilities/program_end.h"
#include "utilities/routex/brief.h"
#include "utilities/routex/pdf_export.h"
#include "utilities/routex/routex_wb.h"

namespace {

const char USAGE[] =
    "usage: routex export --format gpx|fpl|fms|icao ROUTE.ROU OUT\n"
    "       routex export --format pdf [--paper SIZE] ROUTE.ROU OUT.pdf\n"
    "       routex import IN.fpl|IN.gpx ROUTE.ROU\n"
    "       routex wb ROUTE.ROU\n"
    "       routex brief ROUTE.ROU\n"
    "       routex --help\n";

const char HELP[] =
    "routex: a route file to and from GPX, Garmin .fpl, X-Plane .fms and the ICAO route\n"
    "string.\n"
    "\n"
    "  routex export --format gpx|fpl|fms|icao ROUTE.ROU OUT\n"
    "      writes the route of ROUTE.ROU as OUT (\"-\": the standard output):\n"
    "        gpx   GPX 1.1 route          fms   X-Plane 11/12 flight plan (1100)\n"
    "        fpl   Garmin FlightPlan v1   icao  ICAO route string (item 15), also printed\n"
    "      Cruise altitude and airspeed: ALTITUDE and TAS, else the route's own.\n"
    "  routex export --format pdf [--paper SIZE] ROUTE.ROU OUT.pdf\n"
    "      writes the kneeboard navigation log, chart and profile of ROUTE.ROU as a PDF,\n"
    "      computed for the aircraft of AIRCRAFT; SIZE half-letter (default), a5,\n"
    "      letter or a4.\n"
    "  routex import IN.fpl|IN.gpx ROUTE.ROU\n"
    "      reads a Garmin .fpl (UTF-8 or UTF-16) or a GPX file (its route, else its\n"
    "      waypoints) and saves it as the route file ROUTE.ROU (the old one kept as .BAK).\n"
    "      A point is the database fix of its name within 1 nm, else a lat/lon point.\n"
    "  routex wb ROUTE.ROU\n"
    "      prints the weight and balance of the route's loading (ROUTE.WB) with its fuel\n"
    "      for the aircraft AIRCRAFT (else the loading's): exit status 3 out of limits.\n"
    "  routex brief ROUTE.ROU\n"
    "      prints the METARs and TAFs along the route and the forecast winds at the\n"
    "      cruise altitude at each waypoint, fetched from WEATHER_URL.\n"
    "\n"
    "The database is the one in NAV_FILES. Exit status 0 when the file was written,\n"
    "1 when something was refused (the reason on the error stream), 2 for a bad command\n"
    "line.\n";

[[noreturn]] void usage_error(const std::string& what) {
    std::fprintf(stderr, "routex: %s\n%s", what.c_str(), USAGE);
    std::exit(2);
}

// A whole number of the environment within 0 .. max; false when unset or no number.
bool env_number(const char* name, double max, double& value) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return false;
    char* end = nullptr;
    double v = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(v >= 0 && v <= max)) return false;
    value = v;
    return true;
}

// The cruise values of a loaded route: the environment's, else the first waypoint
// flown at the cruise altitude and airspeed.
void cruise_values() {
    double v = 0;
    operating_altitude = 0;
    for (int i = 0; i < route_count; ++i) {
        if (route_wpt[i].alt_mark == 'D' && route_wpt[i].altitude > 0) {
            operating_altitude = route_wpt[i].altitude;
            break;
        }
    }
    for (int i = 0; i + 1 < route_count; ++i) {
        if (route_wpt[i].tas_mark == 'D' && route_wpt[i].tas > 0) {
            true_airspeed = route_wpt[i].tas;
            break;
        }
    }
    if (env_number("ALTITUDE", 65535, v)) operating_altitude = static_cast<uint16_t>(v);
    if (env_number("TAS", 9999, v)) true_airspeed = static_cast<float>(v);
}

// "1 point", "5 points".
std::string points(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " point" : " points");
}

void print_mended(const std::vector<std::string>& mended) {
    for (const std::string& m : mended)
        std::printf("routex: name mended: %s\n", cp437_to_utf8(m).c_str());
}

int export_route(const std::string& format_name, const std::string& route_path,
                 const std::string& out_path) {
    int format = xc_format_of(format_name);
    if (format < 0) usage_error("unknown format \"" + format_name + "\"");
    std::vector<waypoint> wpts;
    int rc = route_file_load(route_path, wpts);
    if (rc != RF_OK) stop_program(std::string(route_file_message(rc)) + ": " + route_path);
    open_database_or_stop(AP_MODE_FULL);
    route_reset();
    for (const waypoint& w : wpts) {
        route_wpt[route_count] = w;
        side_entry_blank(route_side[route_count]);  // no record pointer: found by name
        ++route_count;
    }
    std::string stem = route_path.substr(route_path.rfind('/') + 1);
    std::snprintf(route_name, sizeof route_name, "%.12s", stem.c_str());
    cruise_values();

    xc_output out;
    bool ok = xc_export(static_cast<xc_format>(format), xc_plan_of_route(), out);
    ap_close();
    if (!ok) stop_program("routex: " + out.error);
    std::string bytes = format == XC_ICAO ? out.bytes + "\n" : out.bytes;
    if (out_path == "-") {
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    } else {
        std::string error;
        if (!xc_write_file(out_path, bytes, error)) stop_program(error);
        if (format == XC_ICAO) std::fputs(bytes.c_str(), stdout);
        std::printf("routex: wrote %s (%s, %s)\n", out_path.c_str(),
                    xc_format_name(static_cast<xc_format>(format)), points(wpts.size()).c_str());
    }
    print_mended(out.mended);
    return 0;
}

int import_route(const std::string& in_path, const std::string& route_path) {
    std::string bytes, error;
    if (!xc_read_file(in_path, bytes, error)) stop_program(error);
    open_database_or_stop(AP_MODE_FULL);
    double v = 0;
    operating_altitude = env_number("ALTITUDE", 65535, v) ? static_cast<uint16_t>(v) : 0;
    xc_import_result in;
    if (!xc_import(bytes, xc_database_lookup, in)) {
        ap_close();
        stop_program("routex: " + in_path + ": " + cp437_to_utf8(in.error));
    }
    int built = xc_route_from_import(in);
    ap_close();
    if (built != 0) stop_program(std::string("routex: ") + ROUTE_FULL_MESSAGE);
    int rc = route_file_save(route_path, route_wpt, route_count);
    if (rc != RF_OK) stop_program(std::string(route_file_message(rc)) + ": " + route_path);
    int user = 0;
    for (const xc_import_point& p : in.points) {
        if (p.found || p.computed) continue;
        ++user;
        std::printf("routex: %s taken as a lat/lon point\n", cp437_to_utf8(p.name).c_str());
    }
    std::printf("routex: wrote %s (%s, %d as lat/lon points)\n", route_path.c_str(),
                points(static_cast<std::size_t>(route_count)).c_str(), user);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(HELP, stdout);
        return 0;
    }
    if (args.empty()) usage_error("no command");
    if (is_pdf_export(args)) return output_checked(export_pdf(args));
    if (args[0] == "export") {
        if (args.size() == 5 && args[1] == "--format")
            return output_checked(export_route(args[2], args[3], args[4]));
        usage_error("export takes --format FORMAT, a route file and an output file");
    }
    if (args[0] == "import") {
        if (args.size() == 3) return output_checked(import_route(args[1], args[2]));
        usage_error("import takes a flight plan file and a route file");
    }
    if (args[0] == "wb") {
        if (args.size() == 2) return output_checked(routex_wb(args[1]));
        usage_error("wb takes a route file");
    }
    if (args[0] == "brief") {
        if (args.size() == 2) return output_checked(brief_route(args[1]));
        usage_error("brief takes a route file");
    }
    usage_error("unknown command \"" + args[0] + "\"");
}
