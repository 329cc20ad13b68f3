// Fix file maintenance: add, change (and undelete), inquire, delete and copy records of
// the navigation database from inside the planner.
//
// `fix_maintenance_run` opens the "Maintain fix file" window with its one-key menu (A, C, I,
// D, X; Enter, Esc, E and Alt-X close it). Each operation repeats an identifier prompt
// until an empty identifier returns to the menu; Esc there, or at the prompt after an
// inquiry, closes the window at once. Esc in any field of Add or Change gives the
// operation up with nothing written. Records are shown on a fixed form of
// sixteen numbered fields; every field has its own entry routine and validation, and
// the field-change loop ("Field to change <ENTER to finish>?") runs them by number.
//
// Contract:
//   - Every addition and rewrite goes through ap_add / ap_update with flushing, which
//     writes the record, its index entry and its pre-filter entry together, so the data
//     files, the index and airfile.id1 agree on disk whenever a change is finished.
//   - A write the database refuses or cannot do is reported in an error box; the
//     record, its index entry and its pre-filter entry stay as they were. A write the
//     disk refused (full, a file-size limit) does not end the planner: the database has
//     undone the change, its report is boxed, the database is opened again and the
//     window goes on (report_write_failure).
//   - A rewrite (Change, undelete, Delete) lands on the record that was looked up, also
//     when a bearing-and-distance latitude has read its reference fix in between.
//   - Copy never stores a record under an identifier that is already in the index (the
//     index takes one entry per key, so such a copy could never be found): it is refused
//     with "ID already in use!" and nothing is added.
//   - A refused new identifier of Copy's field 1 ("ID already in use!") puts the previous
//     identifier back on the form and in the work record.
//   - Refusals are error boxes (closed with Ctrl-Z) after which the cycle or the field
//     goes on; numeric fields other than the variation and the coordinates are not
//     validated.
#pragma once

#include <cstdint>
#include <string>

#include "navdb/record.h"
#include "planner/fixes/fix_rules.h"

// What the form takes from route entry, the layer above (planner/route/entry_maint.h
// gives them): the readers of a typed latitude and longitude (0 with the internal
// coordinate, 1 when illegal) and the bearing-and-distance dialog of field 8 (0 with
// the position and the reference fix's variation, 1 when abandoned; the database's
// current record is the same afterwards as before). A field whose service is null
// refuses every entry.
struct fix_maint_services {
    int (*parse_latitude)(const char* text, int32_t& value);
    int (*parse_longitude)(const char* text, int32_t& value);
    int (*ask_bearing_distance)(int32_t& lat, int32_t& lon, int8_t& var);
};

// The maintenance window, until the user leaves its menu. Returns 0.
int16_t fix_maintenance_run(const fix_maint_services& services);
// Forgets the window, the record and the services of the last run (tests).
void fix_maintenance_reset();

// What a latitude or longitude field says of a text it cannot read, with the form it
// takes.
inline constexpr char ILLEGAL_LATITUDE_SPECIFICATION[] =
    "Illegal latitude specification (as N36 50 00.0)";
inline constexpr char ILLEGAL_LONGITUDE_SPECIFICATION[] =
    "Illegal longitude specification (as W121 50 00.0)";
