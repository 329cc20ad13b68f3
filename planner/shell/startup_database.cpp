// Opening the navigation database at start-up and the data version check.
#include "planner/shell/startup_database.h"

#include <cstdio>
#include <cstring>

#include "navdb/navdb.h"
#include "planner/screen/input.h"
#include "planner/shell/startup.h"
#include "platform/fatal.h"

bool data_version_ok() {
    nav_record rec{};
    if (ap_find(rec, AP_VERSION_IDENT) != AP_FOUND) return false;
    return std::memcmp(rec.name, DATA_VERSION, std::strlen(DATA_VERSION)) == 0;
}

void startup_open_database() {
    // A database that cannot be opened fails the version check below; the
    // reason is given on the error stream once the terminal is back.
    bool opened = ap_open(AP_MODE_FULL) == AP_OPEN_OK;
    if (data_version_ok()) return;
    beep();
    shutdown_restore();  // closes the database as well
    if (!opened) std::fprintf(stderr, "%s\n", ap_last_error().c_str());
    sys_exit(0, "\nFILE VERSIONS DO NOT MATCH\n");
}
