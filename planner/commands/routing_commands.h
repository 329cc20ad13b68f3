// The automatic routing commands: VOR routing (F4, and F8 without MAA limits), RNAV
// waypoint routing (F5), the display of the RNAV parameter rows, and longitudinal
// crossings. They run the routers of planner/routing on the current leg or the whole
// route and show what a long step is doing in the status window over the bottom rows;
// what went wrong is said once the route is redrawn.
//
// Contract:
//   - A table that cannot hold what a calculation needs (the VOR router's vertex table,
//     RNAV's VOR table, the route table) is reported in an error box and the route is
//     left as it was; the planner goes on. No path, and Ctrl-C during the VOR search,
//     leave the leg as it was without a message, unless airway fixes were refused for
//     want of room in the vertex table: then the chain may exist and the box says so.
//   - F4 and F8 on a computed point, or on the last entry (no leg follows it), only beep.
//   - F8 switches "Auto-route use MAA" off for its calculation and puts it back on every
//     way out.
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
inline constexpr char VOR_SEARCH_FULL_NO_PATH_MESSAGE[] =
    "Vertex table full: no chain found within it";
inline constexpr char RNAV_NO_TABLE_MESSAGE[] = "Insufficent memory for VOR table size.";
inline constexpr char RNAV_TABLE_FULL_MESSAGE[] = "Major software error!  VOR load.";
