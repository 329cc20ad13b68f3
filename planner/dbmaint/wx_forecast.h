// The stations of a winds-aloft bulletin, placed by the open database.
//
// Contract: `wx_forecast_stations` scans the pre-filter table of the open database
// (mode 1) once for the forecast stations (FD or FDHI, not deleted) whose short name
// (wx_station_name: KSFO gives SFO) the bulletin has a row for, and returns each with
// its position and row, the first such station for a row. The identifiers of rows that
// no forecast station of the database has go into `unknown`, in bulletin order. The
// database's current and next positions are kept as they were.
#pragma once

#include <string>
#include <vector>

#include "planner/flight/winds_bulletin.h"
#include "planner/flight/winds_forecast.h"

std::vector<forecast_station> wx_forecast_stations(const winds_bulletin& b,
                                                   std::vector<std::string>& unknown);
