// The status line and the planner's allocation routine.
//
// The status line is the interior row (y = 1) of `title_window`. Each field has its own
// routine that rewrites just that field at its column and then puts the hardware cursor
// back on the top window's text cursor; nothing refreshes the fields on its own.
//
//   x   routine           format
//   1   mem_alloc/free    "Fr %07lu"      free far memory in bytes
//  12   status_route      "Rt %-12.12s"   route name, cut or filled to 12; "<NEW>"
//  27   status_changed    "*"             the route changed since it was loaded or saved
//  28   status_aircraft   "A/C %-8.8s"    aircraft_name, or "<NONE>"
//  41   status_altitude   "Alt %5u"       operating_altitude; clears the rest first and
//                                         shows the flight field
//  51   status_distance   "%6.1f/%6.1f"   two distances; 13 blanks when both are 0
//  67   status_navaids    "Navaids %4d"   a count; 0 shows the flight field instead
//  67   status_flight     "%3.0fkt %4.1f/h"  true airspeed and cruise fuel burn (a burn
//                                         of 100 and more in whole units)
//
// Without a title window (tests of other modules, utilities) the fields write nothing.
//
// `mem_alloc` never returns null for a nonzero size: when far memory is exhausted it
// writes "\n\n\nCan't find memory" and "\nLooking for %lu" and ends the program with
// exit status 3.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

struct window;

// The module's state, put back by `status_reset`: the title window, whose interior
// row 1 is the status line (null until it is open), the key bar below the route window,
// and the title's text.
inline constexpr int STATUS_TITLE_SIZE = 100;
struct status_state {
    window* title_window = nullptr;
    window* key_bar_window = nullptr;
    char title_text[STATUS_TITLE_SIZE] = "";
    char title_suffix[STATUS_TITLE_SIZE] = "";  // what show_title was last given
};
extern status_state status_module;

inline window*& title_window = status_module.title_window;
inline window*& key_bar_window = status_module.key_bar_window;

void status_reset();

// A zero-filled block of `size` bytes, or null for size 0; refreshes the free field.
void* mem_alloc(uint32_t size);
// Frees a block of mem_alloc (null is ignored); refreshes the free field.
void mem_free(void* block);

// Sets the title line: "ZELM V" version, the maker's notice, "-- " and `suffix`; then,
// when the open database names its data cycle, "  Data " and the cycle's effective date
// ("Data 2026-02-19"), as "DATA 2026-02-19 OUT OF DATE" once it is past its validity.
// The suffix is cut where the two would not fit the 80-column border.
void show_title(const char* suffix);
// Shows the title again with the open database's data cycle (after the database opens).
void status_data_cycle();

// The data cycle a version record names: the text after the data version ("NASR
// 2026-02-19", "2013.10"), the day it took effect (days since 1970-01-01), how many
// days its data are current (28, the AIRAC and NASR cycle; 56 for en-route-only data,
// whose text says "ENR"), its age on `now` and whether it is past that.
struct data_cycle_info {
    std::string text;  // "" when the record names none (or is of another data version)
    bool dated = false;
    long effective_day = 0;
    int valid_days = 28;
    long age_days = 0;
    bool expired = false;
};
data_cycle_info data_cycle_of(const char name[42], std::time_t now);
// The same for the open database's version record; an empty text when there is none.
data_cycle_info database_data_cycle(std::time_t now);
// A day as "YYYY-MM-DD".
std::string day_text(long day);
// After an aircraft file was read: its description in the title, the altitude and
// aircraft fields.
void show_aircraft();

// Shows the route table's `route_name` ("<NEW>" when it is empty).
void status_route();
void status_aircraft();
void status_altitude();
void status_flight();
void status_changed(bool changed);
void status_distance(double direct, double total);
void status_navaids(int16_t count);
// Rewrites the free-memory field.
void status_memory();

// Minutes after midnight, UTC.
uint16_t utc_minutes();
// "%02d%02d" of minutes / 60 and minutes % 60 into `buffer` (5 bytes for a time of
// day, 7 for any 16-bit count of minutes); returns it. 600 gives "1000".
char* hhmm(char* buffer, uint16_t minutes);
