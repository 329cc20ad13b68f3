// Text forms of coordinates and values, and the parsers of the typed coordinates.
//
// Pure formatters that turn the stored numbers of the navigation database and the
// navigation log into the fixed text forms every screen, printout and utility shows.
// Each writes into a caller's buffer of at least TEXT_FORM_SIZE characters and returns
// that buffer, so calls can be nested as arguments of a larger format. They keep no
// state, never fail and never write more than TEXT_FORM_SIZE characters (terminator
// included), whatever the value.
//
// Coordinates are internal coordinates: signed 32-bit thousandths of an arc-second
// (3,600,000 per degree), latitude north positive, longitude WEST positive.
#pragma once

#include <cstddef>
#include <cstdint>

// Smallest buffer every formatter accepts: the long longitude "W122 15 30.5" with a
// three-digit degree field is 14 characters and the terminator.
inline constexpr std::size_t TEXT_FORM_SIZE = 16;

// "N40 30 00.0": hemisphere N/S, degrees, minutes, seconds and tenths, rounded to the
// nearest tenth of a second.
char* lat_text(char* buf, int32_t lat);

// "N4030": hemisphere, degrees and minutes, rounded to the nearest minute.
char* lat_text_short(char* buf, int32_t lat);

// "W122 15 30.5": hemisphere W (zero or positive) or E, three-digit degrees, minutes,
// seconds and tenths, rounded to the nearest tenth of a second.
char* lon_text(char* buf, int32_t lon);

// "W12215": hemisphere, three-digit degrees and minutes, rounded to the nearest minute.
char* lon_text_short(char* buf, int32_t lon);

// The `freq` field: 0 is "<NONE>"; 1600 and up are hundredths of a MHz, shown as
// "112.90" (six wide); anything else is kHz, shown as " 350  " (four wide and two
// blanks). The boundary is 1600 whatever the band.
char* freq_text(char* buf, int16_t freq);

// Magnetic variation in whole degrees, west positive: "12E", " 5W", " 0W".
char* var_text(char* buf, int8_t var);

// A duration in seconds as hours and minutes, rounded to the nearest minute: "1:05".
char* time_text(char* buf, uint16_t seconds);

// The four-digit winds-aloft group of a direction (degrees true) and a speed (knots):
// direction to the nearest ten degrees and speed, "2725"; speeds from 100 knots have 50
// added to the direction code and 100 taken off the speed ("7825" for 275 at 125), and
// speeds above 199 knots show as 99. No wind (direction -1) and calm (speed 0) are
// "9900".
char* wind_text(char* buf, int16_t direction, int16_t speed);

// The parsers (textparse.cpp) turn a typed latitude or longitude back into an internal
// coordinate; they read only the text and keep no state.
// "N37 12 30.5", "37/12/30.5", "37.2", "S33 56": 0 with the internal coordinate in
// `value`, 1 when illegal. Longitudes take 'W' (west, positive) or 'E' (east).
int parse_latitude(const char* text, int32_t& value);
int parse_longitude(const char* text, int32_t& value);
