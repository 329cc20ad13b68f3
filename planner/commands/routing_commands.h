// The automatic routing commands: VOR routing (F4, and F8 without MAA limits), RNAV
// waypoint routing (F5), the display of the RNAV parameter rows, and longitudinal
// crossings. They run the routers of planner/routing on the current leg or the whole
// route and show what a long step is doing in the status window over the bottom rows;
// what went wrong is said once the route is redrawn.
//
// Contract:
//   - A table that cannot hold what a calculation needs (the VOR router's vertex table,
//     RNAV's VOR table, the route table) is reported in an error box and the route is
//     left as it was; the planner goes on. No path leaves the leg as it was and says
//     so with the altitude and, where the router knows, why: "No route found at
//     4500 ft: airway MEAs are higher", "... 19000 ft: SFO has no way out". Ctrl-C
//     during the VOR search leaves the leg without a message.
//   - F4 and F8 on a computed point, or on the last entry (no leg follows it), only beep.
//   - F8 runs the calculation with "Auto-route use MAA" off; the setting is unchanged.
#pragma once

#include "planner/screen/command.h"

struct window;

// The status window of a long step: 3 rows over the bottom of the screen with `text`.
window* routing_status_open(const char* text);

extern const cmd_entry cmd_vor_routing;
extern const cmd_entry cmd_vor_routing_no_maa;
extern const cmd_entry cmd_rnav_routing;
extern const cmd_entry cmd_rnav_parameters;
extern const cmd_entry cmd_crossings;

// F4 "VOR routing calculation".
cmd_result vor_routing_command();
// F8 "VOR routing/no MAA".
cmd_result vor_no_maa();
// F5 "RNAV waypoint calculation".
cmd_result rnav_waypoints();
// "Display RNAV parameter": the ten parameter rows, until a key.
cmd_result rnav_param_list();
// "Longitudinal crossings": asks the increment and splits the current leg.
cmd_result crossings_command();

// Messages of the routing commands.
inline constexpr char VOR_LOAD_FULL_MESSAGE[] = "Vertex table size inadequate in load!";
inline constexpr char VOR_SEARCH_FULL_MESSAGE[] =
    "Vertex table full: the chain found may not be the shortest";
inline constexpr char VOR_SEARCH_FULL_NO_PATH_MESSAGE[] = "vertex table full";
inline constexpr char VOR_NO_PATH_MESSAGE[] = "No route found at";
inline constexpr char RNAV_NO_TABLE_MESSAGE[] = "Insufficent memory for VOR table size.";
inline constexpr char RNAV_TABLE_FULL_MESSAGE[] = "Major software error!  VOR load.";
