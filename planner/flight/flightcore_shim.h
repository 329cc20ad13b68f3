// SHIM (flightcore): the route display's redraw, with a weak stand-in in
// flight_shim.cpp until the route display is in main.
#pragma once

void route_redraw(int first);
