// Waypoint and route entry: what the pilot types at the route prompts becomes waypoints
// of the route table.
//
// One entry is read per prompt. It is a database fix by identifier (the pick list
// chooses among several), an airway name between two fixes on it, a latitude/longitude
// typed as DDMM/DDDMM (north and west only), an RNAV point typed as VVVBBBDDD (VOR,
// magnetic bearing, distance in nm), or one of three dialogs on F2 (latitude/longitude),
// F3 (radial and distance from a VOR) and F4 (two VOR radials). Alt-S (search) and F9
// (fix maintenance) run their commands without leaving the prompt.
//
// Entry states and their prompts:
//   ENTRY_FIX           "Fix:  "                 no last point, or it is on no airway
//   ENTRY_FIX_OR_AIRWAY "Fix or airway:"         the last point is a fix on an airway
//   ENTRY_AIRWAY_FIX    "Airway fix or airway:"  an airway was named after the last point:
//                                                a fix on it expands the leg along it, a
//                                                second airway adds the crossing fix
//
// Contract:
//   - Every accepted entry goes into the table through route_table.h and stays there,
//     also after a later rejection. Rejected entries are reported with `entry_error`
//     ("*ERROR->" and the text in the route window, then the error box) and the
//     dialogue goes on; only an empty entry, Esc or another key that leaves the field
//     ends it.
//   - A full table (ROUTE_CAPACITY points) ends the dialogue with the route table's
//     "Route is full" box; what was entered is kept.
//   - Esc in any field of the F2, F3 and F4 dialogs cancels the dialog (nothing is
//     inserted), and so does Enter in an empty field; other keys that leave a field, a
//     bearing or distance that is no number and a negative distance are refused with a
//     beep. The longitude of the F2 dialog has no cancel: it is asked until it is valid.
//   - At the "Airway fix or airway:" prompt a refused entry keeps the pending airway.
#pragma once

#include <cstdint>

#include "navdb/record.h"
#include "navdb/textform.h"

// Entry states (the prompt shown next).
enum : int16_t {
    ENTRY_FIX = 0,
    ENTRY_FIX_OR_AIRWAY = 1,
    ENTRY_AIRWAY_FIX = 2,
};

// Results of classify_entry.
enum : int16_t {
    ENTRY_REJECTED = 0,    // refused; a message was shown
    ENTRY_NONE = 1,        // nothing entered: the dialogue ends
    ENTRY_ON_AIRWAY = 2,   // a database fix on at least one airway was inserted
    ENTRY_OFF_AIRWAY = 3,  // a point on no airway was inserted
    ENTRY_AIRWAY = 4,      // the text names an airway; nothing inserted
};

// Results of route_entry_step.
enum : int16_t {
    ENTRY_STOP = 0,
    ENTRY_AIRWAY_HANDLED = 1,
    ENTRY_GO_ON = 2,
};

// What the latitude/longitude dialog says of a text it cannot read, with the form it
// takes.
inline constexpr char ILLEGAL_LATITUDE_SPECIFIED[] = "Illegal latitude specified! (as N36 50 00.0)";
inline constexpr char ILLEGAL_LONGITUDE_SPECIFIED[] =
    "Illegal longitude specified! (as W121 50 00.0)";

// Entry text: 10 characters, upper case, blank-padded, then a NUL.
inline constexpr int ENTRY_TEXT_LEN = 10;

// The typed entry of a latitude/longitude ("3712/12225") and of an RNAV point
// ("SFO090025").
inline constexpr int ENTRY_LAT_LON_LEN = 10;
inline constexpr int ENTRY_RNAV_LEN = 9;

// One prompt: the next entry goes after point a; `state` is updated. ENTRY_STOP,
// ENTRY_AIRWAY_HANDLED or ENTRY_GO_ON.
int16_t route_entry_step(int a, int16_t& state);

// Shows the prompt for point a + 2 and reads the entry into `text` (ENTRY_TEXT_LEN + 1
// bytes). Returns the length typed; 0 when nothing was typed, with the key that left the
// field in text[0] (0 for Enter). The field takes ENTRY_TEXT_LEN + 1 characters: an entry
// typed longer than ENTRY_TEXT_LEN returns that length with its first ENTRY_TEXT_LEN
// characters in text, and is refused as no entry format.
int entry_read(int a, const char* prompt, char* text);

// Classifies and, where it is a point, inserts the entry after point a.
int16_t classify_entry(int a, char* text, int length);

// The three dialogs: 1 when a point was inserted after a, 0 when cancelled.
int16_t enter_lat_lon(int a);
int16_t enter_rnav_point(int a);
int16_t enter_two_radials(int a);

// What the RNAV parameters dialog gives: the VOR, the true radial (degrees), the
// distance (nm) and the point there.
struct rnav_parameters {
    nav_record vor;
    double true_radial;
    double distance;
    int32_t lat;
    int32_t lon;
};
// The RNAV parameters dialog (also fix maintenance's): 0 with `out` filled, 1 when
// cancelled. The database's current record is the same afterwards as before.
int16_t ask_rnav_parameters(rnav_parameters& out);

// The user points of the typed formats and the dialogs, inserted after point a and
// finished: 0, or 1 when the table is full (nothing changes). A "-LTLN" point is named
// "Specified lat/lon"; a "-RNAV" point at p's position, referenced to p's VOR, is left
// with a blank name for the caller to give.
int16_t insert_lat_lon(int a, int32_t lat, int32_t lon);

// route_open_slot and route_insert_fix that tell the pilot ROUTE_FULL_MESSAGE in an
// error box when the table is full: 0, or 1 (nothing changed).
int16_t entry_open_slot(int a);
int16_t entry_insert_fix(const nav_record& rec, int a, int16_t rec_ptr = -2);
int16_t insert_rnav_point(int a, const rnav_parameters& p);

// The typed formats: 1 when the point was inserted after a, 0 when the text is not of
// the format (DDMM/DDDMM) or was refused with a message (VVVBBBDDD).
int16_t parse_typed_lat_lon(int a, const char* text);
int16_t parse_typed_rnav(int a, const char* text);

// The record pointer of the first fix of airway 1 (in its node order) that is also on
// airway 2; 0 when there is none. Names are 6 characters, blank-padded.
int16_t airway_crossing(const char* airway1, const char* airway2);

// The true radial of a magnetic bearing from a VOR of this variation (west positive),
// 0 .. 360 whatever the bearing typed.
double entry_true_radial(double bearing, int8_t variation);

// The VOR of an identifier (5 characters): identifiers repeat in a large database (an
// NDB and a VORTAC both "ERI") and the index may give the other first. Without a VOR of
// that identifier, the record the index gives; ap_find's results.
int find_reference_vor(nav_record& vor, const char ident[IDENT_LEN]);

// 1 when the first `count` characters of text are decimal digits.
int all_digits(const char* text, int count);

// A message of the dialogue: "*ERROR->" and the text in the route window, then the
// error box.
void entry_error(const char* text);

// Forgets the pending airway of the dialogue (tests).
void entry_reset();
