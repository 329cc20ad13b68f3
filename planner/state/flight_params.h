// The flight parameters and the directories of the session: the values the pilot (or
// the environment at start-up) sets for the whole route and every module reads, kept
// in one struct and named by the references below.
//
// `flight_params_reset` puts them back to their defaults (tests, start-up).
#pragma once

#include <cstdint>

inline constexpr int AIRCRAFT_NAME_SIZE = 10;

struct flight_params_state {
    uint16_t operating_altitude = 0;              // feet; 0 = none given
    float true_airspeed = 110.0f;                 // knots
    float cruise_fuel_burn = 200.0f;              // fuel per hour, the aircraft file's unit
    char aircraft_name[AIRCRAFT_NAME_SIZE] = "";  // up to 9 characters, NUL-terminated
    const char* route_dir = "";                   // prefix of route file names
    const char* home_dir = "";                    // directory of the program file, with '/'
    // VARIATION=model: the decimal year of the flight, whose World Magnetic Model
    // variation every point takes for courses and headings; 0 keeps the published ones.
    double model_variation_year = 0.0;
};
extern flight_params_state flight_params;

inline uint16_t& operating_altitude = flight_params.operating_altitude;
inline float& true_airspeed = flight_params.true_airspeed;
inline float& cruise_fuel_burn = flight_params.cruise_fuel_burn;
inline char (&aircraft_name)[AIRCRAFT_NAME_SIZE] = flight_params.aircraft_name;
inline const char*& route_dir = flight_params.route_dir;
inline const char*& home_dir = flight_params.home_dir;

void flight_params_reset();
