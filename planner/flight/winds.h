// Wind codes: the four-digit DDSS group of the winds-aloft forecasts, and wind
// interpolation on east and north components.
//
// A code DDSS gives the direction DD in tens of degrees true and the speed SS in knots;
// DD 51 to 86 stands for DD - 50 with 100 knots added to the speed, DD 99 for calm
// (light and variable). Pure functions, no state.
#pragma once

#include <cstdint>

// A wind: the direction it blows from, degrees true (-1 = no wind), and its speed, knots.
struct wind_value {
    int16_t dir;
    int16_t speed;
};

// Decodes the number read from a four-character answer (its leading digits) as a wind
// code: 2715 is 270 at 15, 7715 is 270 at 115, 99xx is calm (0 at 0).
wind_value wind_from_code(unsigned code);

// Reads the four characters of an answer as a code, from their leading digits, the rest
// ignored. False when the first character is no digit (nothing is a code then).
bool wind_code_read(const char text[4], unsigned& code);

// The wind between two winds: `t` from 0 (at `a`) to 1 (at `b`), interpolated on the
// east and north components. A result below half a knot is calm (0 at 0); a direction
// of north is 360. No wind (dir -1) on either side gives the other side's wind.
wind_value wind_interpolate(wind_value a, wind_value b, double t);
