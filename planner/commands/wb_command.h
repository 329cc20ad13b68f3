// "Weight and balance": the loading form of the aircraft's stations with the weight,
// moment and CG at ramp, takeoff and landing for the route's fuel, every figure beyond a
// limit in red, and the envelope chart (also written as CHART_WB_PNG in the current
// directory).
//
// Keys in the form: a station's number asks its load (lb; a tank's in the fuel unit);
// P gives the tanks the plan's fuel and reserve again; G (or Alt-G) draws the envelope;
// Esc leaves. Leaving writes the loading beside the route file when the route has one,
// so that it comes back with the route.
#pragma once

#include <cstdint>

#include "planner/screen/command.h"

extern const cmd_entry cmd_weight_balance;
cmd_result weight_balance();
