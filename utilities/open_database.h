// Opening the navigation database in a utility program.
//
// A utility cannot go on without its database: when ap_open fails, the program stops
// with the library's message (which names the file and the reason) on the error stream
// and exit status 1.
#pragma once

#include "navdb/navdb.h"
#include "utilities/program_end.h"

inline void open_database_or_stop(int mode) {
    if (ap_open(mode) != AP_OPEN_OK) stop_program(ap_last_error());
}
