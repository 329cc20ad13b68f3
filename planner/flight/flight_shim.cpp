// SHIM (flightcore): weak stand-ins for state and routines of modules not yet in main.
// The real definitions override these; this file goes once they have landed.
#include <cstdint>

#include "planner/flight/flightcore_shim.h"

__attribute__((weak)) uint16_t operating_altitude = 0;
__attribute__((weak)) float true_airspeed = 110.0f;
__attribute__((weak)) float cruise_fuel_burn = 0.0f;

__attribute__((weak)) int get_key() { return 26; }
__attribute__((weak)) void beep() {}
__attribute__((weak)) void error_box(const char*) {}
__attribute__((weak)) void route_redraw(int) {}
__attribute__((weak)) void shim_show_text(const char*) {}
__attribute__((weak)) char aircraft_name[10] = "";
__attribute__((weak)) void show_title(const char*) {}
__attribute__((weak)) void status_altitude() {}
__attribute__((weak)) void status_aircraft() {}
