// Writing an imported database: the data files through the record codecs, the index and
// pre-filter files by the index rebuild, and the airway files through their codec, all
// into a temporary directory beside the destination that takes its place only when
// everything is written, on the disk and checked.
//
// A new destination is the temporary directory renamed. An existing one gets its seven
// files replaced under a journal (navimport.journal in the destination, written and
// synced before the first rename) that names the temporary directory and which files
// the destination held: the old files move into the temporary directory as the new ones
// move out, and a failure moves every one back. While the journal exists, every program
// that opens the database refuses it; output_recover, which navimport runs first, rolls
// an interrupted replacement back and removes temporary directories that earlier runs
// left beside the destination.
//
// Both throw import_failure with a message naming the file on any failure, and then
// leave nothing behind but what the destination held before.
#pragma once

#include <string>

#include "utilities/navimport/import.h"

// The files a database directory holds, in the order they are moved into place.
inline constexpr const char* DB_FILES[] = {"airfile.dat", "intfile.dat", "airfile.ixx",
                                           "airfile.id1", AWY_NOD_FILE,  AWY_PTS_FILE,
                                           AWY_NAM_FILE};

void output_write(const import_result& result, const std::string& out_dir);

// Rolls back a replacement of `out_dir` that a journal shows interrupted and removes
// stale temporary directories beside it. Gives true when a replacement was rolled back.
bool output_recover(const std::string& out_dir);
