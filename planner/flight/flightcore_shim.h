// SHIM (flightcore): declarations of routines of modules not yet in main, with weak
// stand-ins in flight_shim.cpp. Replaced by the real headers once they have landed.
#pragma once

int get_key();
void beep();
void error_box(const char* text);
void route_redraw(int first);
// Writes a text into the top window (stands in for win_printf(win_top(), ...)).
void shim_show_text(const char* text);

#include <cstdint>
extern char aircraft_name[10];
void show_title(const char* suffix);
void status_altitude();
void status_aircraft();
