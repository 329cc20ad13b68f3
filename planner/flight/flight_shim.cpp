// SHIM (flightcore): weak stand-in for the route display's redraw until it is in main.
#include "planner/flight/flightcore_shim.h"

__attribute__((weak)) void route_redraw(int) {}
