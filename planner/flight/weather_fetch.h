// The weather of the route in the route table, fetched from the Aviation Weather
// Center's data service (WEATHER_URL): the METARs and TAFs of the departure, the
// destination and the reporting stations nearest each waypoint, and the winds-aloft
// bulletin the flight needs.
//
// Contract:
//   - `route_weather_stations` lists the departure and the destination (when they are
//     airports) and, for each waypoint, its nearest station reporting METARs and its
//     nearest issuing TAFs (the ones the station lists show as SA and FT:
//     `nearest_wx_station_if` of planner/fixes/wx_station.h), by
//     the ICAO identifier the service knows (a three-letter station of the contiguous US
//     with a K before it). Each station once, in route order. Without an open database (mode 1)
//     only the ends.
//   - `weather_fetch` makes three requests (METAR, TAF, windtemp) through the download
//     layer. A request that fails leaves its part empty and adds a line to `problems`;
//     `reached` is false when none of them got an answer from the server. Ctrl-C stops
//     the rest (`stopped`).
//   - `route_forecast_winds` gives each waypoint the bulletin's wind at `altitude` from
//     its nearest station the bulletin has a row for (as "Winds from forecast" does),
//     station "" and no wind where there is none.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "navdb/record.h"
#include "planner/flight/weather_reports.h"
#include "planner/flight/winds_bulletin.h"

// The reports of the last weather round (fetched, or read back from the saved file),
// which the weather page colours its stations by. Empty until a round.
extern wx_reports route_weather_reports;

std::vector<std::string> route_weather_stations();

// The bulletin the route needs now, for a departure now.
windtemp_query route_windtemp_query(std::time_t now);

struct weather_fetch_result {
    wx_reports reports;
    std::string winds_text;  // the bulletin, "" when it did not come
    windtemp_query query;
    bool reached = false;
    bool stopped = false;
    std::vector<std::string> problems;
};

weather_fetch_result weather_fetch(const std::vector<std::string>& stations,
                                   const windtemp_query& query, std::time_t now);

struct waypoint_wind {
    std::string station;  // the bulletin's name, "OAK"; "" = none
    wind_value wind{-1, -1};
};
std::vector<waypoint_wind> route_forecast_winds(const winds_bulletin& b, double altitude);
