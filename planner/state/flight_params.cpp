// The flight parameters and directories of the session.
#include "planner/state/flight_params.h"

uint16_t operating_altitude = 0;
float true_airspeed = 110.0f;
float cruise_fuel_burn = 200.0f;
char aircraft_name[AIRCRAFT_NAME_SIZE] = "";
const char* route_dir = "";
const char* home_dir = "";

void flight_params_reset() {
    operating_altitude = 0;
    true_airspeed = 110.0f;
    cruise_fuel_burn = 200.0f;
    aircraft_name[0] = '\0';
    route_dir = "";
    home_dir = "";
}
