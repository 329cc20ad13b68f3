// routex brief ROUTE.ROU: the route's weather as text for a terminal or a printer.
//
// Prints the METAR and TAF of the departure, the destination and the reporting stations
// along the route (each with its flight category, its time and its age), then the
// forecast wind at the cruise altitude (ALTITUDE, else the route's own) at each
// waypoint from the winds-aloft bulletin, with the bulletin's valid time. Everything
// comes from the weather data service (WEATHER_URL); when it cannot be reached, the
// reports the planner or an earlier brief saved beside the route (ROUTE.WX) are printed
// with the time they were fetched, and the exit status is 1 when there are none.
// A fresh round is saved as ROUTE.WX beside the route.
#pragma once

#include <string>

int brief_route(const std::string& route_path);
