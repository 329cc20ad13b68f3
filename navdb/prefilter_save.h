// Writing the pre-filter table of the open database to airfile.id1 at once.
//
// The database keeps its pre-filter table in memory and writes it back when it closes.
// An interactive change (fix maintenance) wants the file on disk as soon as the record
// and its index entry are, so that the data files, the index and the pre-filter file
// agree whenever the change is finished. `ap_save_prefilter` writes the whole table
// into a temporary file beside airfile.id1, flushes it to the disk and renames it into
// place: a failure leaves the old file as it was.
#pragma once

// 0 when the table is on disk (also when the database is not open with its pre-filter
// table, mode 1: there is nothing to write); 1 when the file could not be written,
// with the old file untouched.
int ap_save_prefilter();
