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
//   - The bulletin command refuses a file it cannot read or that has no "FT" line with
//     an error box, changing nothing; rows it cannot read are reported by line number
//     and skipped. A waypoint with no station of the bulletin within the search square
//     of the station lists keeps its wind.
#pragma once

#include "planner/flight/winds_bulletin.h"
#include "planner/screen/command.h"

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
// Gives every waypoint the wind at its altitude from its nearest station that the
// bulletin has a row for (database open in mode 1). The count of waypoints given one.
int winds_apply_bulletin(const winds_bulletin& b);
