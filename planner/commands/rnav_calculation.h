// Alt-R "Calculate an RNAV reference": for a point the pilot names (a database fix, or
// after F1 a typed latitude and longitude) and a reference fix, the radial and distance
// from the reference to the point, true and magnetic (the reference's own variation).
// Repeats in one window until an empty answer; changes nothing.
//
// Unknown identifiers are answered "Not found" (the point) and "Fix not found!" (the
// reference) in the error box and asked again; a typed latitude or longitude that is
// not valid is answered in the error box and the point is asked again.
#pragma once

#include "planner/screen/command.h"

extern const cmd_entry cmd_rnav_reference;
cmd_result rnav_calculation();
