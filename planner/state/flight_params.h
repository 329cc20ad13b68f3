// The flight parameters and the directories of the session: the values the pilot (or
// the environment at start-up) sets for the whole route and every module reads.
//
// `flight_params_reset` puts them back to their defaults (tests, start-up).
#pragma once

#include <cstdint>

inline constexpr int AIRCRAFT_NAME_SIZE = 10;

extern uint16_t operating_altitude;             // feet; 0 = none given
extern float true_airspeed;                     // knots
extern float cruise_fuel_burn;                  // fuel per hour, the aircraft file's unit
extern char aircraft_name[AIRCRAFT_NAME_SIZE];  // up to 9 characters, NUL-terminated
extern const char* route_dir;                   // prefix of route file names
extern const char* home_dir;                    // directory of the program file, with '/'

void flight_params_reset();
