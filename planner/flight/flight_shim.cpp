// SHIM (flightcore): weak stand-ins for state and routines of modules not yet in main.
// The real definitions override these; this file goes once they have landed.
#include <cstdint>

__attribute__((weak)) uint16_t operating_altitude = 0;
__attribute__((weak)) float true_airspeed = 110.0f;
__attribute__((weak)) float cruise_fuel_burn = 0.0f;
