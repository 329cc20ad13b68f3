// The two data files of the open database (airfile.dat, intfile.dat) mapped read-only,
// for the readers that walk many records in one go (the routers, the name search): a
// record is decoded from memory instead of costing a seek and a read.
//
// Contract:
//   - `ap_view_refresh` maps the files of the open database, again whenever either one
//     changed since the last call (another device or inode, size or modification
//     time) or the database was reopened; it costs one `stat` per file. The readers
//     call it once at the start of each calculation or scan.
//   - The view answers exactly as `ap_read_ptr` and `ap_read_recno` would, with the
//     database's own record counts: the mapping is shared, so a record rewritten in
//     place (fix maintenance) is seen at once, and a record beyond the mapping (added
//     since the refresh) is read from the file. A file that cannot be mapped is read
//     from the file too; nothing fails for want of the view.
//   - Unlike the database's reads, the view leaves its current record and positions
//     alone: a caller that goes on to `ap_update` reads the record through navdb.
//   - `ap_view_use(false)` sends every read to the database's own reads (the
//     benchmarks compare the two); `ap_view_reset` unmaps (closing, tests).
#pragma once

#include <cstdint>

#include "navdb/record.h"

// Maps (or maps again) the data files of the open database when they changed.
void ap_view_refresh();

// The record with this record pointer: 0, or 1 when the pointer names no record.
int ap_view_read_ptr(nav_record& rec, int16_t ptr);

// The record with this record number: 0, or 1 when there is no such record.
int ap_view_read_recno(nav_record& rec, int32_t recno);

// Whether reads come from the mapping (the default) or from the database's reads.
void ap_view_use(bool on);

// Unmaps both files.
void ap_view_reset();
