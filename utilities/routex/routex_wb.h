// `routex wb ROUTE.ROU`: the weight-and-balance table of a saved route, as the planner's
// "Weight and balance" form shows it, for scripts.
#pragma once

#include <string>

// Prints the table. The aircraft is AIRCRAFT's, else the one the route's loading file
// names; its files (.dat and .wb) are read from NAV_FILES, the loading from
// ROUTE.WB beside the route (none: no one aboard, the fuel from the plan). Returns 0
// within every limit, 3 out of limits; a file refused stops the program (status 1).
int routex_wb(const std::string& route_path);
