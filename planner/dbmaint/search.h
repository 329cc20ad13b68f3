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
//     What `add` does with a record is the caller's.
#pragma once

#include <cstdint>
#include <functional>

#include "navdb/record.h"
#include "planner/fixes/name_match.h"

// How a search adds a record it found to the route: the record and its record pointer.
// An empty one adds nothing.
using search_add = std::function<void(const nav_record&, int16_t rec_ptr)>;

// The title of a search window that can add: each record shows its digit on the page.
inline constexpr char SEARCH_ADD_TITLE[] = "Search -- a record's digit adds it to the route";

// The search window over the records whose class letter is in `classes` ("A", "V",
// "N", "ANV"). With `add`, the digit of a record listed on the page (at the continue
// prompt and at the last one) gives it to `add` and ends the search.
void name_search(const char* classes, const search_add& add = {});

// The search menu as a pop-up at screen (8, 8), running the search chosen there (Alt-S
// at the route entry prompt, Alt-F in the route window); Esc chooses nothing.
void search_menu_popup(const search_add& add = {});
