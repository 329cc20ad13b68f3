// Navigation log: groundspeed, wind correction, times and fuel of every leg of the route
// table, with a climb to the cruise altitude and a top-of-climb point where it ends, and
// a descent to the destination with a top-of-descent point where it begins.
//
// Inputs, all handed in: the route table (positions, courses, distances, altitudes,
// marks, winds), the flight parameters `operating_altitude`, `true_airspeed`,
// `cruise_fuel_burn` and `model_variation_year`, the aircraft record and the loaded
// winds forecast. Outputs go into the records by the leg rule of waypoint.h. The work
// grows linearly with the legs.
//
// Contract:
//   - `navlog_calculate` removes the computed points of the previous run, recomputes every
//     leg and inserts the top-of-climb and top-of-descent points again; running it twice
//     gives the same log.
//   - The flight starts at the first point's altitude and climbs on every leg until it
//     reaches the cruise altitude (`operating_altitude`), also across airports in
//     mid-route: only the last point is a landing. Points passed while climbing show the
//     altitude reached ('C'); an airport keeps its field elevation ('H').
//   - When the destination is an airport, the last leg descends from the altitude
//     reached to NAVLOG_PATTERN_HEIGHT above its field elevation at NAVLOG_DESCENT_RATE,
//     flown at the cruise speed and fuel burn. A "**TOD" point (type "*TD") marks where
//     the descent begins; a descent longer than the leg begins at its start. Both
//     computed points lie on the great circle of their real leg and carry the course
//     from there to its end. When the
//     climb and the descent of a short last leg meet below the cruise altitude, the
//     "**TOC" point stands at that top and the rest of the leg goes down.
//   - `navlog_compute` (planner/route/display.h) does the same and redraws the route.
//   - The log is always finite. A leg the aircraft cannot fly (a wind at or above the
//     airspeed across or against the course, a groundspeed below NAVLOG_MIN_GROUNDSPEED,
//     no usable airspeed) gets groundspeed 0.0, ETE NAVLOG_NO_TIME and leg fuel 0.
//     A time that does not fit in 16 bits is NAVLOG_NO_TIME too, and so is every ETA
//     after an unknown time: displays show NAVLOG_NO_TIME as "no time", never a number.
//   - With a forecast loaded, each part of a leg (between the points of the log,
//     computed ones included) is flown in the forecast wind at the altitude the aircraft
//     has there: a climb and a descent at their mean altitude, the cruise at the cruise
//     altitude; the wind of a part is the mean of the forecast winds at its two ends,
//     and every point, "**TOC" and "**TOD" too, shows the forecast wind at its altitude.
//   - With `model_variation_year` set (VARIATION=model), every point takes the World
//     Magnetic Model's variation for that year before the log is computed; a radial
//     from a reference VOR keeps its magnetic value (the station's declination). A
//     computed point takes the variation of the leg it lies on, or the model's.
//   - Leg wind: the mean of the winds at both ends taken as vectors (a calm end is a
//     wind of no speed: 9900 and 270/23 give 270/11.5); when only one end has a wind, that
//     wind is used for the whole leg; negative speeds count as calm.
//   - A full table (100 points) gets no top-of-climb or top-of-descent point; the climb
//     is still computed.
//   - An aircraft whose standard climb has no positive time, distance and gain cannot
//     climb by the model: its climb legs are computed as cruise legs.
#pragma once

#include <cstdint>

#include "planner/flight/aircraft.h"
#include "planner/flight/winds_forecast.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"

// A time that is unknown or does not fit in 16 bits (18:12:15 and more).
constexpr uint16_t NAVLOG_NO_TIME = 65535;
// Below this groundspeed (knots) a leg counts as not flyable.
constexpr float NAVLOG_MIN_GROUNDSPEED = 1.0f;
// The descent to the destination: feet per minute, and the height above its field
// elevation where it ends.
constexpr double NAVLOG_DESCENT_RATE = 500.0;
constexpr int NAVLOG_PATTERN_HEIGHT = 1000;

// Recomputes the whole log of `route` without touching the screen, flown with the
// flight parameters `params` by aircraft `ac` in the winds of `forecast` when one is
// loaded (else in the points' winds).
void navlog_calculate(route_table_state& route, const flight_params_state& params,
                      const aircraft_record& ac, const winds_forecast_state& forecast);

// Wind of leg i -> i+1, rounded to whole degrees and knots for display (computed points
// take the winds of the real points around them). Direction -1 means no wind.
int16_t leg_wind_dir(const route_table_state& route, int i);
int16_t leg_wind_speed(const route_table_state& route, int i);

// Wind triangle: wind from `wind_dir` (degrees true, negative: none) at `wind_speed` knots,
// true course `course`, true airspeed `tas`. Returns the groundspeed in knots and sets
// `wca` to the wind correction angle in degrees, positive when the heading lies right
// of the course. When the wind is too strong to hold the course, or `tas` is not
// positive, the result is 0 and `wca` is 0; a groundspeed below 0 is returned as 0.
float wind_triangle(float& wca, double wind_dir, double wind_speed, float course, float tas);

// The wind triangle of leg i as the log flew it: its course and stored airspeed in its
// leg wind. Returns the groundspeed and sets `wca`.
float leg_wind_triangle(const route_table_state& route, int i, float& wca);

// True when a leg starting at record i cannot be flown (see the contract above).
bool navlog_leg_unflyable(const route_table_state& route, int i);
