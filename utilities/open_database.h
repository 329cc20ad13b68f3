// Opening and closing the navigation database in a utility program.
//
// A utility cannot go on without its database, nor after the database failed: when
// ap_open fails, the program stops with the library's message (which names the file and
// the reason) on the error stream and exit status 1. Once opened, damage to the index
// and a refused write, wherever they are met, end the program with the database's
// report on the standard output and exit status 1 (the unsaved changes already undone),
// a failed allocation with its report and abort().
#pragma once

#include <cstdio>
#include <cstdlib>

#include "navdb/failure_end.h"
#include "navdb/navdb.h"
#include "platform/fatal.h"
#include "utilities/program_end.h"

// Whether a database call's result is one of the failures that end a utility.
inline bool database_failed(int result) {
    return result == AP_WRITE_FAILED || result == AP_DAMAGED || result == AP_NO_MEMORY;
}

inline void open_database_or_stop(int mode) {
    ap_on_failure(ap_end_on_failure);
    const int opened = ap_open(mode);
    if (database_failed(opened)) ap_end_on_failure(opened);
    if (opened != AP_OPEN_OK) stop_program(ap_last_error());
}

// Writes back what changed and closes; a failure ends the program.
inline void close_database_or_stop() {
    const int closed = ap_close();
    if (database_failed(closed)) ap_end_on_failure(closed);
}
