// routex export --format pdf [--paper SIZE] ROUTE.ROU OUT.pdf: the kneeboard navigation
// log of a route file (planner/output/kneeboard.h).
//
// The log is computed as the planner computes it: the aircraft of AIRCRAFT (the
// built-in one when unset), the cruise altitude and airspeed of ALTITUDE and TAS, else
// of the route's first cruise waypoint, else of the aircraft. SIZE is half-letter (the
// default), a5, letter or a4. Exit status 0 when OUT.pdf was written, 1 when a file, the
// database or the aircraft is refused (nothing written), 2 for a bad command line.
#pragma once

#include <string>
#include <vector>

// True when the arguments (after "routex") ask for the PDF.
bool is_pdf_export(const std::vector<std::string>& args);
// Runs it; returns the exit status (or ends the program with 1 or 2).
int export_pdf(const std::vector<std::string>& args);
