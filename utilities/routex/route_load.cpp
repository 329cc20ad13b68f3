// A route file read into the route table.
#include "utilities/routex/route_load.h"

#include "formats/route_file.h"
#include "planner/state/route_table.h"
#include "platform/files.h"
#include "utilities/program_end.h"

std::vector<waypoint> routex_load_route(const std::string& route_path) {
    std::vector<waypoint> wpts;
    int rc = route_file_load(route_path, wpts);
    // The file is one the command reads: a failure to open it says so, not "save".
    if (rc == RF_OPEN) stop_program("routex: cannot open " + file_error_text(route_path));
    if (rc != RF_OK) stop_program(std::string(route_file_message(rc)) + ": " + route_path);
    route_reset();
    for (const waypoint& w : wpts) {
        if (route_count >= ROUTE_CAPACITY) break;
        route_wpt[route_count] = w;
        side_entry_blank(route_side[route_count]);  // no record pointer: found by name
        ++route_count;
    }
    return wpts;
}
