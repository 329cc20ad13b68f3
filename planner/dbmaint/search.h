// Name search over airfile.dat: records of a class set whose name or city matches a
// pattern with wildcards, listed nine at a time.
//
// Pattern (up to 25 characters, capitals): "?" takes any one character; "*" followed by
// a character c skips forward to the next c in the field (the skip never backs up);
// "*" at the end takes the rest of the field; every other character matches itself
// against the field character turned to a capital. The pattern may occur anywhere in
// the blank-padded field.
//
// Contract:
//   - A search tests each record's pre-filter entry first and reads only the records of
//     its classes; `record_excluded` (the configuration's "Minimum runway", the three
//     VOR classes, "ILS only on nearest") leaves records out before the name is tried.
//   - Ctrl-C (break_flag) stops a search between two records; the closing line still
//     tells how many records were examined. Esc at the continue prompt ends it at once.
//   - The search only reads; the database's current record is whatever it read last.
#pragma once

#include <cstdint>
#include <functional>

#include "navdb/record.h"
#include "planner/fixes/name_match.h"

// The search window over the records whose class letter is in `classes` ("A", "V",
// "N", "ANV").
void name_search(const char* classes);

// The commands of the search menu ("Find airport using name" is the airport search).
int16_t airport_search(int16_t a = 0, int16_t b = 0);
int16_t vor_search(int16_t a = 0, int16_t b = 0);
int16_t ndb_search(int16_t a = 0, int16_t b = 0);
int16_t search_all(int16_t a = 0, int16_t b = 0);

// The search menu as a pop-up at screen (8, 8), running the search chosen there (Alt-S
// at the route entry prompt); Esc chooses nothing.
int16_t search_menu_popup(int16_t a = 0, int16_t b = 0);
