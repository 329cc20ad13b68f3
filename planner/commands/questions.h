// The flight parameter questions: operating altitude, true airspeed and cruise fuel
// burn, each asked in a small window over the route display and taken over at once.
//
// Contract:
//   - Every question is one input field; Esc or Enter alone keeps the value. An answer
//     that is not a value of its kind is refused with an error box that says why, and the
//     question is asked again: an altitude is whole feet from 0 to what the aircraft
//     allows (`aircraft_max_altitude`), a true airspeed and a fuel burn are plain decimal
//     numbers above 0 ("12.5", never "-12", "1e4" or "95kt").
//   - `ask_altitude` also gives every waypoint whose altitude mark is 'D' or 'C' the
//     operating altitude; with a preset it asks nothing (route loading).
//   - `ask_tas` first stores the aircraft's suggestion for the operating altitude, then
//     asks. The commands (Alt-A, Alt-T) change the flight parameters: the key loop
//     recomputes the log after them.
#pragma once

#include <cstdint>

#include "planner/screen/command.h"

// Sets `operating_altitude` from *preset, or asks for it when preset is null; then the
// 'D' and 'C' waypoints take it.
void ask_altitude(const uint16_t* preset);

// Flag 0 suggests and asks the true airspeed; any other flag asks nothing.
void ask_tas(int32_t flag);

// Flag 0 asks the cruise fuel burn; any other flag asks nothing.
void ask_fuel_burn(int32_t flag);

// The TAS the aircraft gives at the operating altitude: 1.9 knots more for every 1000
// feet above the aircraft's reference cruise altitude (less below it).
float suggested_tas();

// The strict readings of the answers (also used for the environment at start-up):
// leading and trailing blanks are allowed, nothing else around the number.
// Whole feet, 0-65535.
bool parse_feet(const char* text, uint16_t& value);
// Digits with at most one decimal point, finite; no sign, no exponent.
bool parse_decimal(const char* text, float& value);

// Alt-A: altitude, TAS and fuel burn in a row.
extern const cmd_entry cmd_flight_parameters;
cmd_result ask_flight_parameters();

// Alt-T and "Set TAS": the true airspeed alone.
extern const cmd_entry cmd_set_tas;
cmd_result ask_tas_command();
