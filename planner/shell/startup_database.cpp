// Opening the navigation database at start-up and the data version check.
#include "planner/shell/startup_database.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "navdb/data_cycle.h"
#include "navdb/failure_end.h"
#include "navdb/navdb.h"
#include "planner/route/display.h"
#include "planner/screen/input.h"
#include "planner/screen/status.h"
#include "planner/screen/window.h"
#include "planner/shell/startup.h"
#include "platform/fatal.h"

bool data_version_ok() {
    nav_record rec{};
    if (ap_find(rec, AP_VERSION_IDENT) != AP_FOUND) return false;
    return std::memcmp(rec.name, DATA_VERSION, std::strlen(DATA_VERSION)) == 0;
}

// Damage to the index or a failed allocation, wherever the planner meets it, ends the
// session with the database's report (ap_end_on_failure); a write the disk refuses is
// only reported and undone by the command that asked for it, since ending would lose
// the route.

void startup_open_database() {
    ap_on_failure(ap_end_on_failure);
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

std::string data_cycle_text(const char* name, std::time_t now) {
    data_cycle_info info = data_cycle_of(name, now);
    if (info.text.empty()) return "";
    std::string text = "Navigation data " + info.text;
    if (info.expired) text += " -- " + std::to_string(info.age_days) + " days old, out of date";
    return text;
}

void show_data_cycle() {
    nav_record rec{};
    if (!route_window || ap_find(rec, AP_VERSION_IDENT) != AP_FOUND) return;
    std::string text = data_cycle_text(rec.name, std::time(nullptr));
    status_data_cycle();
    if (text.empty()) return;
    win_goto(route_window, 1, 18);
    win_clear_eol(route_window);
    win_puts(route_window, text.c_str());
    if (text.find("out of date") != std::string::npos) beep();
}
