// The aircraft record, its text file and the built-in default.
#include "planner/flight/aircraft.h"

#include <cstring>

aircraft_record aircraft = aircraft_default();

aircraft_record aircraft_default() {
    aircraft_record a{};
    std::strcpy(a.description, "Cessna C340A (default)");
    a.runup_fuel = 35;
    a.climb_time = 22;
    a.climb_fuel = 88;
    a.climb_distance = 52;
    a.climb_altitude = 20000;
    a.cruise_altitude = 21000;
    a.cruise_tas = 204;
    a.fuel_burn = 200;
    a.fuel_on_board = 1000;
    a.cost_per_hour = 250;
    a.fuel_display_flag = 1;
    return a;
}

void aircraft_reset() { aircraft = aircraft_default(); }

int16_t aircraft_load() {  // STUB
    aircraft_reset();
    return 1;
}
int16_t aircraft_read_file() { return 0; }          // STUB
float aircraft_read_number(std::FILE*) { return 0; }  // STUB
int16_t choose_aircraft(int16_t, int16_t) { return 0; }  // STUB
