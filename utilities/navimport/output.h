// Writing an imported database: the data files through the database library, the
// index and pre-filter files as the index rebuild makes them, and the airway files
// through their codec, all into a temporary directory beside the destination that
// takes its place only when everything is written and checked.
//
// output_write throws import_failure with a message naming the file on any failure,
// and then leaves nothing behind but what the destination held before.
#pragma once

#include <string>

#include "utilities/navimport/import.h"

// The files a database directory holds, in the order they are moved into place.
inline constexpr const char* DB_FILES[] = {"airfile.dat", "intfile.dat", "airfile.ixx",
                                           "airfile.id1", AWY_NOD_FILE,  AWY_PTS_FILE,
                                           AWY_NAM_FILE};

void output_write(const import_result& result, const std::string& out_dir);
