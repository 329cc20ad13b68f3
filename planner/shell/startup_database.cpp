// Opening the navigation database at start-up and the data version check.
#include "planner/shell/startup_database.h"

#include <cstring>

#include "navdb/navdb.h"

bool data_version_ok() {
    nav_record rec{};
    if (ap_find(rec, AP_VERSION_IDENT) != AP_FOUND) return false;
    return std::memcmp(rec.name, AP_DATA_VERSION, AP_DATA_VERSION_LEN) == 0;
}

void startup_open_database() { ap_open(AP_MODE_FULL); }
