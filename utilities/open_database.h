// Opening the navigation database in a utility program.
//
// A utility cannot go on without its database: when ap_open fails, the program stops
// with the library's message (which names the file and the reason) on the error stream
// and exit status 1.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "navdb/navdb.h"

inline void open_database_or_stop(int mode) {
    if (ap_open(mode) == AP_OPEN_OK) return;
    std::fflush(stdout);
    std::fprintf(stderr, "\n%s\n", ap_last_error().c_str());
    std::exit(1);
}
