// The loaded winds-aloft forecast: the bulletin and where its stations are, kept so that
// the navigation log takes every part of every leg's wind from it at the altitude flown
// there, again whenever the altitude or the route changes.
//
// Contract:
//   - `winds_forecast` is the one forecast of the session; empty (no bulletin) until
//     "Winds from forecast" loads one, and emptied when the pilot enters winds by hand.
//   - A point's forecast wind is that of the nearest station (great circle) within
//     FORECAST_STATION_BOX of it in latitude and longitude, at the altitude asked,
//     interpolated between the bulletin's levels (winds_at_altitude). No station near
//     enough, or none with a group: no wind (dir -1), and the point keeps its own.
//   - Pure functions over the state they are handed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "planner/flight/winds_bulletin.h"

// Half the side of the square searched for a station: 2 degrees, as the station lists
// are searched.
constexpr int32_t FORECAST_STATION_BOX = 2 * 3600000;

struct forecast_station {
    int32_t lat, lon;  // internal coordinates of the station
    std::size_t row;   // its row in the bulletin's stations
};

struct winds_forecast_state {
    winds_bulletin bulletin;
    std::vector<forecast_station> stations;  // the rows the database places
    bool loaded = false;
};
extern winds_forecast_state winds_forecast;

// Empties the forecast (tests, winds entered by hand).
void winds_forecast_clear();

// The forecast wind at a position and altitude (feet); dir -1 when there is none.
wind_value winds_forecast_at(const winds_forecast_state& f, int32_t lat, int32_t lon,
                             double altitude);
