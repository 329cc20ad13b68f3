// "Export flight plan" and "Import flight plan": the route to and from the files of
// panel navigators, tablets and simulators, and the ICAO route string for filing.
//
// Export asks for the format (G GPX, F Garmin .fpl, X X-Plane .fms, I ICAO route
// string) and a file name, proposed from the route name (else the first four
// characters of the first and last identifiers) with the format's extension and
// composed with the route directory like route files. An existing file is replaced only
// when the pilot says so. The ICAO string is written to its file and also shown, so that
// it can be copied from the screen. Names mended to fit the format are listed.
//
// Import asks for a .fpl or .gpx file (composed with the route directory), reads it,
// and replaces the route with its points once the pilot agrees to give up a route he
// has; a refused file is reported with its reason and the route stays as it was.
//
// Esc or an empty answer at a prompt ends either command with nothing changed.
#pragma once

#include <string>

#include "planner/screen/command.h"

extern const cmd_entry cmd_export_plan;
cmd_result export_flight_plan();
extern const cmd_entry cmd_import_plan;
cmd_result import_flight_plan();

// The file name export proposes for the route in the format's extension ("SFOLAX.fpl").
std::string export_default_name(const char* extension);
