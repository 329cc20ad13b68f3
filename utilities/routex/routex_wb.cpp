// routex wb: the weight-and-balance table of a route file.
#include "utilities/routex/routex_wb.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "formats/route_file.h"
#include "formats/waypoint.h"
#include "planner/flight/aircraft.h"
#include "planner/flight/wb_session.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"
#include "utilities/program_end.h"
#include "utilities/routex/route_load.h"

namespace {

// Loads a route, restores its saved loading, settles the aircraft and altitude, then prints the
// computed table and its warnings. The steps hand data on through shared planner globals such as
// operating_altitude, aircraft_name and wb_session, so their order matters. The loading is
// restored before the aircraft is chosen, since it may supply the name, and the altitude is set
// before the view is computed. A step that fails ends the run through stop_program.
constexpr int OUT_OF_LIMITS = 3;

// The cruise altitude the route flies (its first point at the cruise altitude), or
// ALTITUDE's: it chooses the reserve, as in the planner.
void route_altitude() {
    for (int i = 0; i < route_count; ++i) {
        if (route_wpt[i].alt_mark == 'D' && route_wpt[i].altitude > 0) {
            operating_altitude = route_wpt[i].altitude;
            break;
        }
    }
    const char* text = std::getenv("ALTITUDE");
    if (text == nullptr || *text == '\0') return;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // The whole text must be a number that fits uint16_t: 9500 is taken, while 9500ft, -1 and
    // 70000 are ignored without a message and the altitude set above stands.
    if (*end == '\0' && v >= 0 && v <= 65535) operating_altitude = uint16_t(v);
}

}  // namespace

int routex_wb(const std::string& route_path) {
    routex_load_route(route_path);

    wb_session_reset();
    const std::string error = wb_loading_restore(route_path);
    if (!error.empty()) stop_program("routex: " + error);
    const char* name = std::getenv("AIRCRAFT");
    // An empty AIRCRAFT counts as unset, so the restored loading's name is used.
    std::string chosen = name && *name ? name : wb_session.loading.aircraft;
    if (chosen.empty()) stop_program("routex: no aircraft: set AIRCRAFT (the name of its .dat)");
    std::snprintf(aircraft_name, sizeof aircraft_name, "%s", chosen.c_str());
    if (aircraft_load() != 0)
        stop_program(std::string("routex: no aircraft file ") + aircraft_name +
                     ".dat in NAV_FILES");
    route_altitude();

    wb_view v;
    // A failure that leaves no error text is reported as a missing .wb file.
    if (!wb_current_view(v))
        stop_program("routex: " + (wb_session.error.empty()
                                       ? std::string("no ") + aircraft_name + ".wb in NAV_FILES"
                                       : wb_session.error));
    const wb_aircraft& a = wb_session.aircraft;
    std::printf("Weight and balance: %s, %s\n", route_path.c_str(),
                a.description.empty() ? aircraft.description : a.description.c_str());
    for (const wb_report_line& line : wb_report(a, v.load, v.result, v.fuel))
        std::printf("%s\n", line.text.c_str());
    for (const std::string& w : wb_warnings(a, v.result)) std::printf("%s\n", w.c_str());
    return v.result.ok ? 0 : OUT_OF_LIMITS;
}
