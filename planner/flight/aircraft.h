// Aircraft performance: the one aircraft record, its text file and the built-in default.
//
// Aircraft file: "<aircraft_name>.dat" in the NAV_FILES directory, a text file of lines
//   1  description (at most 58 characters are read; the last one read is cut off)
//   2  run-up fuel            7  reference cruise altitude, feet
//   3  climb time, minutes    8  cruise true airspeed, knots
//   4  climb fuel             9  cruise fuel burn per hour
//   5  climb distance, nm    10  fuel on board
//   6  climb altitude gain   11  cost per hour
//                            12  fuel display flag (truncated to an integer)
//                            13  service ceiling, feet (optional: 0 or no line, none)
// Each number line is read up to 130 characters and cut at its first ';'. A number line
// that holds no number, or is missing because the file ends early, reads as 0.
//
// Contract:
//   - `aircraft_load` reads the file of `aircraft_name`; without a name or a readable
//     file it sets the built-in default and the cruise fuel burn 200 (altitude and TAS
//     stay as they were). A read file also sets operating altitude, TAS and fuel burn.
//   - `aircraft_reset` puts the built-in default back without touching flight parameters.
#pragma once

#include <cstdint>
#include <cstdio>

struct aircraft_record {
    char description[60];   // NUL-terminated, at most 59 characters
    float runup_fuel;       // fuel used before the first leg
    float climb_time;       // minutes of the standard climb
    float climb_fuel;       // fuel of the standard climb
    float climb_distance;   // nm of the standard climb
    float climb_altitude;   // feet gained in the standard climb
    float cruise_altitude;  // reference cruise altitude, feet
    float cruise_tas;       // knots at the reference altitude
    float fuel_burn;        // cruise fuel per hour
    float fuel_on_board;
    float cost_per_hour;
    int16_t fuel_display_flag;  // nonzero: fuel shown in whole units, else one decimal
    float ceiling;              // service ceiling, feet; 0 when the file gives none
};

// The highest operating altitude the aircraft allows: its ceiling, or the most the
// 16-bit altitude holds when the file gives none.
uint16_t aircraft_max_altitude();

// The highest true airspeed the aircraft record makes plausible: half again its cruise
// or its climb airspeed, whichever is higher (a C172 of 118 kt: 177 kt); 1000 kt when
// the record gives neither.
float aircraft_max_tas(const aircraft_record& ac);

// The highest cruise fuel burn the aircraft record makes plausible: three times its own
// (a C172 of 8.4 gal/h: 25.2); 100,000 when the record gives none.
float aircraft_max_burn(const aircraft_record& ac);

// The one aircraft record of the program.
extern aircraft_record aircraft;

// The built-in default aircraft.
aircraft_record aircraft_builtin();

// Puts the built-in default into `aircraft`.
void aircraft_reset();

// 0 when the aircraft file was read, 1 when the built-in default was set.
int16_t aircraft_load();

// 1 when the file of `aircraft_name` was opened and read, 0 when it cannot be opened.
int16_t aircraft_read_file();

// The number on the next line of an open aircraft file (0 when there is none).
float aircraft_read_number(std::FILE* file);
