// Opening the navigation database at start-up and the data version check.
#include "planner/shell/startup_database.h"

#include <cstdio>
#include <cstring>
#include <string>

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
    bool opened = ap_open(AP_MODE_FULL) == AP_OPEN_OK;
    if (data_version_ok()) return;
    beep();
    // The database is closed with the rest; the reason is taken before.
    std::string reason = ap_last_error();
    shutdown_restore();
    // A database that is not there is no version mismatch: say which file is missing
    // and end with a failure status.
    if (!opened) {
        std::string message = "\nzelm: cannot open the navigation database: " + reason +
                              "\n(NAV_FILES names its directory)\n";
        sys_exit(1, message.c_str());
    }
    sys_exit(0, "\nFILE VERSIONS DO NOT MATCH\n");
}
