// Magnetic variation from the World Magnetic Model (WMM2025) for points that have no
// station declination of their own.
//
// Contract:
//   - `wmm_field` evaluates the model's main field at a geodetic (WGS 84) latitude and
//     longitude in degrees (north and east positive), a height in km above the
//     ellipsoid and a decimal year. Dates outside the model's span 2025.0 .. 2030.0 are
//     held at its nearest end, so that a wrong clock gives the nearest valid field and
//     never an extrapolation far from it.
//   - Declination is in degrees, east positive (the model's convention); `wmm_variation`
//     turns it into the planner's whole degrees, west positive, rounded to the nearest.
//   - Pure: no state, no allocation. At the geographic poles the declination is not
//     defined; the result there is 0.
#pragma once

#include <cstdint>
#include <ctime>

struct magnetic_field {
    double x, y, z;      // north, east and down components, nT
    double h, f;         // horizontal and total intensity, nT
    double declination;  // degrees, east positive
    double inclination;  // degrees, down positive
};

magnetic_field wmm_field(double lat_deg, double lon_east_deg, double height_km,
                         double decimal_year);

// Declination in degrees (east positive) at sea level.
double wmm_declination(double lat_deg, double lon_east_deg, double decimal_year);

// The variation of the planner at an internal coordinate (thousandths of an arc-second,
// latitude north positive, longitude WEST positive): whole degrees, west positive.
int8_t wmm_variation(int32_t lat, int32_t lon, double decimal_year);

// The decimal year of a calendar time, in UTC (2025-01-01 00:00 is 2025.0).
double decimal_year(std::time_t t);
