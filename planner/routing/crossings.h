// Longitudinal crossings: reporting points inserted where the leg from one route entry
// to the next crosses every meridian that is a whole multiple of a longitude increment.
// The points lie on the great circle between the two ends and are named after their
// meridian: "-X075" for 75 degrees west, "-E010" for 10 degrees east ("-X000" and
// "-X180" for the two meridians that are neither).
//
// The leg is taken the short way round, as the great circle flies it: a leg from 170 E
// to 170 W crosses 180, not the other 340 degrees. Flying west (longitudes growing in
// the west-positive internal form) the meridian at the end is crossed and the one at the
// start is not; flying east, the start's own meridian is and the end's is not.
//
// A meridian through either end of the leg gives no point: the end marks that crossing.
//
// Contract: pure over the route table and the clock. Nothing changes unless every
// point fits in the table; each point is a user point (type "UX ") with the inserted
// flag, the leg's airway and MEA, the operating altitude and the nearest reference VOR;
// a point that no VOR references takes the magnetic model's variation for the day.
#pragma once

#include <cstdint>

enum : int16_t {
    XING_OK = 0,
    XING_NO_LEG = 1,      // no entry after entry a
    XING_BAD_STEP = 2,    // an increment that is no number above 0
    XING_ROUTE_FULL = 3,  // the points would not all fit
};

// The message of a crossings result ("" for XING_OK and XING_NO_LEG).
const char* crossings_message(int16_t code);

// Reads a typed increment in degrees into internal units (3,600,000 per degree): 0, or
// XING_BAD_STEP for text that is no number, or a number that is not above 0 or gives
// less than one internal unit.
int16_t crossings_parse_increment(const char* text, int32_t* step);

struct flight_params_state;

// Inserts the crossing points of the leg from entry a of the planner's route table,
// flown at the operating altitude of `flight`: a result code; `inserted` gets the
// number of points.
int16_t crossings_insert(int a, int32_t step, const flight_params_state& flight, int32_t* inserted);
