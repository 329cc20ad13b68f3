// Winds entry: the pilot's four-digit wind codes for all waypoints, for those without a
// wind, once for the whole route, or for waypoints chosen by number; and the winds of a
// winds-aloft forecast bulletin file, each waypoint given the wind at its altitude from
// its nearest forecast station.
//
// Contract:
//   - Every rejected answer is reported with an error box and asked again; nothing
//     changes by it. An empty answer keeps the wind the waypoint has.
//   - Both commands remove the computed points first (so waypoint numbers are the
//     pilot's) and end with the navigation log.
//   - The bulletin command refuses a file it cannot read, that is no regular file or
//     larger than 1 MB, or that has no "FT" line with an error box, changing nothing;
//     Ctrl-C stops the reading. Rows it cannot read are reported by line number and
//     skipped; rows of stations the database does not know are named in a box.
//   - "Enter winds" clears a loaded forecast: winds typed by hand replace it. A waypoint with no
//   station of the bulletin within the search square
//     of the station lists keeps its wind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "planner/flight/winds_bulletin.h"
#include "planner/flight/winds_forecast.h"
#include "planner/screen/command.h"
#include "planner/state/route_table.h"

// Alt-W, "Enter winds".
extern const cmd_entry cmd_winds;
cmd_result enter_winds();
// Asks the wind of waypoint i; i = -1 asks the route-wide default into waypoint 0.
void ask_wind(int i);
// Asks waypoint numbers until an empty answer, and the wind of each.
void ask_wind_by_number();

// "Winds from forecast": asks for the bulletin file and applies it.
extern const cmd_entry cmd_fd_winds;
cmd_result winds_from_forecast();
// Loads the bulletin as `forecast` (its stations placed by the database open in mode 1)
// and gives every waypoint of `route` the wind at its present altitude from its nearest
// station; the navigation log then flies every part of the
// route in the wind at its altitude. The count of waypoints given one; the identifiers
// of rows the database has no forecast station for into `unknown`.
int winds_apply_bulletin(route_table_state& route, winds_forecast_state& forecast,
                         const winds_bulletin& b, std::vector<std::string>* unknown = nullptr);
