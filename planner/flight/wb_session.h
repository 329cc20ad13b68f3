// Weight and balance in the planner: the aircraft's weight-and-balance file, the route's
// loading, and their table with the route's fuel, in one state struct.
//
// Contract:
//   - The weight-and-balance file is "<aircraft_name>.wb" in NAV_FILES. It is read when
//     first asked for and again whenever the aircraft name changes or `wb_reload` runs;
//     without a file (or for the built-in aircraft) there is no weight and balance, and a
//     damaged file leaves none with `wb_session.error` saying its line and why. Nothing
//     else of the planner depends on it.
//   - The fuel: the plan's is the navigation log's total (the leg fuels of every point,
//     run-up included); the reserve is that of the route's fuel check (30 minutes at a
//     VFR cruise altitude, else 45, at the cruise burn); takeoff is after the aircraft
//     file's run-up fuel. Tanks "from the plan" hold plan + reserve.
//   - The loading goes with the route: `wb_loading_save` writes "<route>.WB" beside the
//     route file (not for a loading with no one aboard and the fuel from the plan, unless
//     such a file is there to be replaced), `wb_loading_restore` reads it back (no file:
//     that empty loading).
#pragma once

#include <string>
#include <vector>

#include "planner/flight/wb.h"
#include "planner/flight/wb_loading.h"
#include "planner/flight/wb_report.h"

struct wb_session_state {
    std::string read_for;  // the aircraft name the file was read for
    bool read = false;     // read_for is valid
    bool have = false;     // `aircraft` holds a valid file
    wb_aircraft aircraft;
    std::string error;  // why there is none: "" when there is no file
    wb_loading loading;
};
extern wb_session_state wb_session;

void wb_session_reset();
// Reads the file of the current aircraft again; the aircraft's data or null.
const wb_aircraft* wb_reload();
// The aircraft's data (read when the name changed), or null.
const wb_aircraft* wb_current_aircraft();

// The route's fuel for the table.
wb_fuel_plan wb_route_fuel();

// Everything for the current route: loads per station, the result, the fuel. False
// when there is no weight and balance.
struct wb_view {
    std::vector<double> load;
    wb_result result;
    wb_fuel_plan fuel;
};
bool wb_current_view(wb_view& out);

// The lines "Check route" adds: what breaks a limit, or why the file was refused.
std::vector<std::string> wb_route_warnings();

// The loading file of a route file path. Both return "" on success (and restore also
// when there is no loading file), else the message to show.
std::string wb_loading_save(const std::string& route_path);
std::string wb_loading_restore(const std::string& route_path);
std::string wb_loading_path(const std::string& route_path);
