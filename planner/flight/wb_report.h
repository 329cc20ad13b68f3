// The weight-and-balance table of a loading, as text: the form in the planner and
// `routex wb` print the same lines. Pure.
//
// Station rows give arm, load, weight and moment (lb-in / 1000, as handbooks do); the
// three rows of the flight give weight, moment, CG, the maximum weight and its margin
// (lb), and the first envelope's CG limits at that weight and the margin to the nearer
// one (in). A line that breaks a limit is marked `warn`; its text says "OVER" or "OUT".
#pragma once

#include <string>
#include <vector>

#include "planner/flight/wb.h"

struct wb_report_line {
    std::string text;  // at most 78 characters
    bool warn = false;
    int station = -1;  // the station of a station row, else -1
};

// The fuel of the flight, in fuel units, for the table's fuel line.
struct wb_fuel_plan {
    double runup = 0;    // before takeoff
    double total = 0;    // the navigation log's, run-up included
    double reserve = 0;  // kept beyond the plan, in the preset
    bool preset = true;  // the tanks were preset from the plan
};

std::vector<wb_report_line> wb_report(const wb_aircraft& a, const std::vector<double>& load,
                                      const wb_result& r, const wb_fuel_plan& fuel);

// What breaks a limit, one line each ("" none): for "Check route" and scripts.
std::vector<std::string> wb_warnings(const wb_aircraft& a, const wb_result& r);

// The names of the three moments: "Ramp", "Takeoff", "Landing".
const char* wb_phase_name(int phase);
