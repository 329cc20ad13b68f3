// "Fetch weather": today's reports and winds aloft for the route, from the weather
// data service.
//
// Contract:
//   - Fetches the METARs and TAFs of the route's stations (route_weather_stations) and
//     the winds-aloft bulletin of its region, level and forecast period. The bulletin is
//     saved as WINDS.TXT in ROUTE_FILES and applied as "Winds from forecast" applies a
//     file (then the navigation log is recomputed); the reports are saved beside the
//     route as <route file name>.WX (WEATHER.WX for a route without a name).
//   - A window lists each station with its flight category in colour, the age of its
//     METAR and TAF, and the reports; PgUp/PgDn and the arrows scroll it, any other key
//     closes it.
//   - When the service cannot be reached, the window says so and shows the reports
//     saved last, with the time they were fetched; nothing else changes.
//   - A write that fails is reported in the window; the route is kept.
#pragma once

#include <cstdint>
#include <string>

#include "planner/screen/command.h"

extern const cmd_entry cmd_fetch_weather;
cmd_result fetch_weather();

// The file the reports of the route are saved in (in ROUTE_FILES).
std::string weather_reports_path();
