// routex: a route file to and from the flight-plan formats of panel navigators, tablets,
// simulators and filing forms, for scripts.
//
//   routex export --format gpx|fpl|fms|icao|pln|fgfs|lnmpln|kml ROUTE.ROU OUT
//   routex export --format pdf [--paper SIZE] ROUTE.ROU OUT.pdf   (pdf_export.h)
//   routex import IN ROUTE.ROU
//   routex wb ROUTE.ROU          (routex_wb.h)
//   routex brief ROUTE.ROU       (brief.h)
//   routex --help
//
// Export writes OUT in the format ("-" writes to the standard output); the ICAO route
// string is also printed. The cruise altitude and airspeed are those of the
// environment's ALTITUDE and TAS, else of the route's first cruise waypoint, as the
// planner's export takes them. Import tells the format by the content (.fpl, GPX, .fms,
// .pln, FlightGear, or a text holding an ICAO route string), looks each point up in the
// database (and an ICAO string's airways in the airway files) and saves ROUTE.ROU
// through its temporary file and backup; the navigation log is computed when the
// planner next recalculates the route. Names mended to fit a format, points taken as
// lat/lon points and what else the pilot should know are reported on the standard
// output.
//
// The subcommands are a table (`commands`), one line each; routex_commands.h says how a
// command of a file of its own joins it.
//
// The database is found through NAV_FILES. Exit status 0 when the file was written; 1
// when the database, a file or a flight plan is refused (the reason on the error
// stream, nothing written); 2 for a command line it does not know.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "formats/route_file.h"
#include "navdb/navdb.h"
#include "planner/exchange/exchange.h"
#include "planner/exchange/exchange_route.h"
#include "planner/routing/airway.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/text_escape.h"
#include "utilities/open_database.h"
#include "utilities/program_end.h"
#include "utilities/routex/brief.h"
#include "utilities/routex/environment.h"
#include "utilities/routex/pdf_export.h"
#include "utilities/routex/route_load.h"
#include "utilities/routex/routex_commands.h"
#include "utilities/routex/routex_wb.h"

namespace {

const char USAGE[] =
    "usage: routex export --format gpx|fpl|fms|icao|pln|fgfs|lnmpln|kml ROUTE.ROU OUT\n"
    "       routex export --format pdf [--paper SIZE] ROUTE.ROU OUT.pdf\n"
    "       routex import IN ROUTE.ROU\n"
    "       routex wb ROUTE.ROU\n"
    "       routex brief ROUTE.ROU\n"
    "       routex --help\n";

const char HELP[] =
    "routex: a route file to and from the flight-plan formats of GPS units, tablets,\n"
    "simulators, filing forms and map programs.\n"
    "\n"
    "  routex export --format FORMAT ROUTE.ROU OUT\n"
    "      writes the route of ROUTE.ROU as OUT (\"-\": the standard output):\n"
    "        gpx   GPX 1.1 route          pln     Microsoft Flight Simulator .pln\n"
    "        fpl   Garmin FlightPlan v1   fgfs    FlightGear route manager XML\n"
    "        fms   X-Plane 11/12 (1100)   lnmpln  Little Navmap plan\n"
    "        icao  ICAO route string (item 15), also printed\n"
    "        kml   KML for Google Earth: the route at its altitudes\n"
    "      Cruise altitude and airspeed: ALTITUDE and TAS, else the route's own.\n"
    "      Points that are no published record go as user waypoints.\n"
    "  routex import IN ROUTE.ROU\n"
    "      reads a Garmin .fpl (UTF-8 or UTF-16), a GPX file (its first route, else its\n"
    "      waypoints), an X-Plane .fms, a .pln, a FlightGear plan or a text file holding\n"
    "      an ICAO route string, told apart by their content, and saves it as the route\n"
    "      file ROUTE.ROU (the old one kept as .BAK). A point is the database fix of its\n"
    "      name within 1 nm, else a lat/lon point; an ICAO string's airways are expanded\n"
    "      through the airway files. The plan's cruise altitude becomes the route's.\n"
    "  routex export --format pdf [--paper SIZE] ROUTE.ROU OUT.pdf\n"
    "      writes the kneeboard navigation log, chart and profile of ROUTE.ROU as a PDF,\n"
    "      computed for the aircraft of AIRCRAFT; SIZE half-letter (default), a5,\n"
    "      letter or a4.\n"
    "  routex wb ROUTE.ROU\n"
    "      prints the weight and balance of the route's loading (ROUTE.WB) with its fuel\n"
    "      for the aircraft AIRCRAFT (else the loading's): exit status 3 out of limits.\n"
    "  routex brief ROUTE.ROU\n"
    "      prints the METARs and TAFs along the route and the forecast winds at the\n"
    "      cruise altitude at each waypoint, fetched from WEATHER_URL.\n"
    "\n"
    "The database is the one in NAV_FILES, the airways those in AIRWAY_FILES (else\n"
    "NAV_FILES). Exit status 0 when the file was written, 1 when something was refused\n"
    "(the reason on the error stream), 2 for a bad command line.\n";

[[noreturn]] void usage_error(const std::string& what) {
    routex_usage_error(what);
}

// The cruise values of the environment over the plan's own.
void environment_cruise(xc_plan& plan) {
    double v = 0;
    if (routex_env_number("ALTITUDE", 65535, v)) plan.altitude = static_cast<uint16_t>(v);
    if (routex_env_number("TAS", 9999, v)) plan.tas = static_cast<float>(v);
}

// The airway files of AIRWAY_FILES, else of NAV_FILES; false when they cannot be opened
// (an ICAO string's airways then cannot be expanded, and are refused).
bool open_airways() {
    const char* dir = std::getenv("AIRWAY_FILES");
    if (dir == nullptr || *dir == '\0') dir = std::getenv("NAV_FILES");
    std::string d = dir != nullptr ? dir : "";
    if (!d.empty() && d.back() != '/') d += '/';
    return awy_open_dir(d, nullptr) == 0;
}

// A point name as routex repeats it: cut to a line's length, controls escaped.
std::string echo(const std::string& name) {
    constexpr std::size_t ECHO_MAX = 60;
    return text_escape(cp437_to_utf8(name.substr(0, ECHO_MAX)), ECHO_MAX * 3) +
           (name.size() > ECHO_MAX ? "..." : "");
}

// "1 point", "5 points".
std::string points(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " point" : " points");
}

void print_mended(const std::vector<std::string>& mended) {
    for (const std::string& m : mended) std::printf("routex: name mended: %s\n", echo(m).c_str());
}

int export_route(const std::string& format_name, const std::string& route_path,
                 const std::string& out_path) {
    int format = xc_format_of(format_name);
    if (format < 0) usage_error("unknown format \"" + format_name + "\"");
    routex_load_route(route_path);
    open_database_or_stop(AP_MODE_FULL);
    std::string stem = route_path.substr(route_path.rfind('/') + 1);
    std::snprintf(route_name, sizeof route_name, "%.12s", stem.c_str());
    xc_plan plan = xc_plan_of_route();
    environment_cruise(plan);

    xc_output out;
    bool ok = xc_export(static_cast<xc_format>(format), plan, out);
    close_database_or_stop();
    if (!ok) stop_program("routex: " + out.error);
    // The ICAO line is text for a person and a filing form: a control byte of a route
    // file's airway or name field is escaped, not passed on.
    std::string bytes = format == XC_ICAO ? text_escape(out.bytes) + "\n" : out.bytes;
    if (out_path == "-") {
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    } else {
        std::string error;
        if (!xc_write_file(out_path, bytes, error)) stop_program(error);
        if (format == XC_ICAO) std::fputs(bytes.c_str(), stdout);
        std::printf("routex: wrote %s (%s, %s)\n", out_path.c_str(),
                    xc_format_name(static_cast<xc_format>(format)),
                    points(plan.points.size() -
                           static_cast<std::size_t>(std::count_if(
                               plan.points.begin(), plan.points.end(),
                               [](const xc_point& p) { return wpt_is_toc_tod(p.wpt); })))
                        .c_str());
    }
    print_mended(out.mended);
    return 0;
}

int import_route(const std::string& in_path, const std::string& route_path) {
    std::string bytes, error;
    if (!xc_read_file(in_path, bytes, error)) stop_program(error);
    open_database_or_stop(AP_MODE_FULL);
    double v = 0;
    operating_altitude = routex_env_number("ALTITUDE", 65535, v) ? static_cast<uint16_t>(v) : 0;
    bool airways = open_airways();
    xc_import_result in;
    if (!xc_import(bytes, xc_database_lookup, in,
                   airways ? xc_airway_exit(xc_database_airway_exit) : xc_airway_exit())) {
        awy_close();
        close_database_or_stop();
        stop_program("routex: " + in_path + ": " + cp437_to_utf8(in.error));
    }
    std::vector<std::string> notes = in.notes;
    int built = xc_route_from_import(in, &notes);
    awy_close();
    close_database_or_stop();
    if (built != 0) stop_program(std::string("routex: ") + ROUTE_FULL_MESSAGE);
    int rc = route_file_save(route_path, route_wpt, route_count);
    if (rc != RF_OK) stop_program(std::string(route_file_message(rc)) + ": " + route_path);
    int user = 0;
    for (const xc_import_point& p : in.points) {
        if (p.found) continue;
        ++user;
        std::printf("routex: %s taken as a lat/lon point\n", echo(p.name).c_str());
    }
    for (const std::string& n : notes) std::printf("routex: %s\n", cp437_to_utf8(n).c_str());
    if (in.altitude > 0) std::printf("routex: cruise altitude %u ft\n", unsigned(in.altitude));
    std::printf("routex: wrote %s (%s, %d as lat/lon points)\n", route_path.c_str(),
                points(static_cast<std::size_t>(route_count)).c_str(), user);
    return 0;
}

}  // namespace

void routex_usage_error(const std::string& what) {
    std::fprintf(stderr, "routex: %s\n%s", what.c_str(), USAGE);
    std::exit(2);
}

int routex_export(const routex_args& args) {
    if (args.size() == 4 && args[0] == "--format") return export_route(args[1], args[2], args[3]);
    usage_error("export takes --format FORMAT, a route file and an output file");
}

int routex_import(const routex_args& args) {
    if (args.size() == 2) return import_route(args[0], args[1]);
    usage_error("import takes a flight plan file and a route file");
}

namespace {

int routex_weight_balance(const routex_args& args) {
    if (args.size() == 1) return routex_wb(args[0]);
    usage_error("wb takes a route file");
}

int routex_brief(const routex_args& args) {
    if (args.size() == 1) return brief_route(args[0]);
    usage_error("brief takes a route file");
}

// The subcommands, one line each.
const routex_command commands[] = {
    {"export", routex_export},
    {"import", routex_import},
    {"wb", routex_weight_balance},
    {"brief", routex_brief},
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(HELP, stdout);
        return 0;
    }
    if (args.empty()) usage_error("no command");
    if (is_pdf_export(args)) return output_checked(export_pdf(args));
    for (const routex_command& c : commands)
        if (args[0] == c.name)
            return output_checked(c.run(routex_args(args.begin() + 1, args.end())));
    usage_error("unknown command \"" + xc_message_name(args[0]) + "\"");
}
