// Name match over airfile.dat: the pattern rule of the name search, the configuration's
// filter of searched and charted records, and the scan that applies both.
//
// Pattern (up to 25 characters, capitals): "?" takes any one character; "*" followed by
// a character c skips forward to the next c in the field (the skip never backs up);
// "*" at the end takes the rest of the field; every other character matches itself
// against the field character turned to a capital. The pattern may occur anywhere in
// the blank-padded field.
//
// Contract:
//   - The scan tests each record's pre-filter entry first and reads only the records of
//     its classes; `record_excluded` (the configuration's "Minimum runway", the three
//     VOR classes, "ILS only on nearest") leaves records out before the name is tried.
//   - Ctrl-C (break_flag) stops a scan between two records. It only reads; the
//     database's current record is whatever it read last. No windows.
#pragma once

#include <functional>

#include "navdb/record.h"

// 1 when the pattern (NUL-terminated, capitals) occurs in the first `width` characters
// of `field`, else 0.
int name_match(const char* field, int width, const char* pattern);

// 1 when the configuration leaves the record out of searches and charts.
int record_excluded(const nav_record& r);

// The scan of a search: every record of airfile.dat whose pre-filter class letter is in
// `classes`, that the configuration keeps and whose name or city holds `pattern` is
// given to `found`, which returns false to end the scan. Ctrl-C (break_flag, cleared
// first) ends it too. Returns the number of records examined (those of the classes).
int name_search_scan(const char* classes, const char* pattern,
                     const std::function<bool(const nav_record&)>& found);
