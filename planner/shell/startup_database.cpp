// Opening the navigation database at start-up and the data version check.
#include "planner/shell/startup_database.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "navdb/navdb.h"
#include "planner/route/display.h"
#include "planner/screen/input.h"
#include "planner/screen/window.h"
#include "planner/shell/startup.h"
#include "platform/fatal.h"

bool data_version_ok() {
    nav_record rec{};
    if (ap_find(rec, AP_VERSION_IDENT) != AP_FOUND) return false;
    return std::memcmp(rec.name, DATA_VERSION, std::strlen(DATA_VERSION)) == 0;
}

void startup_open_database() {
    // A write the disk refuses is reported and undone; ending the session would lose
    // the route.
    ap_return_write_failures(true);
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

namespace {

// The day number (days since 1970-01-01) of a "YYYY-MM-DD" at `at`, if it is one.
bool day_of(std::string_view text, size_t at, long* day) {
    if (at + 10 > text.size() || text[at + 4] != '-' || text[at + 7] != '-') return false;
    int digits[8], n = 0;
    for (size_t i = at; i < at + 10; ++i) {
        if (i == at + 4 || i == at + 7) continue;
        if (text[i] < '0' || text[i] > '9') return false;
        digits[n++] = text[i] - '0';
    }
    int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    int month = digits[4] * 10 + digits[5], mday = digits[6] * 10 + digits[7];
    if (month < 1 || month > 12 || mday < 1 || mday > 31) return false;
    // Days from the civil date (proleptic Gregorian calendar).
    int y = year - (month <= 2);
    long era = (y >= 0 ? y : y - 399) / 400;
    long yoe = y - era * 400;
    long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + mday - 1;
    long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    *day = era * 146097 + doe - 719468;
    return true;
}

}  // namespace

std::string data_cycle_text(const char* name, std::time_t now) {
    std::string_view field(name, sizeof(nav_record{}.name));
    const size_t version = std::strlen(DATA_VERSION);
    if (field.substr(0, version) != DATA_VERSION) return "";
    std::string_view cycle = field.substr(version);
    while (!cycle.empty() && (cycle.back() == ' ' || cycle.back() == '\0')) cycle.remove_suffix(1);
    if (cycle.empty()) return "";
    std::string text = "Navigation data " + std::string(cycle);
    long today = static_cast<long>(now / 86400);
    for (size_t at = 0; at + 10 <= cycle.size(); ++at) {
        long day = 0;
        if (!day_of(cycle, at, &day)) continue;
        long age = today - day;
        if (age > DATA_CYCLE_DAYS) text += " -- " + std::to_string(age) + " days old, out of date";
        break;
    }
    return text;
}

void show_data_cycle() {
    nav_record rec{};
    if (!route_window || ap_find(rec, AP_VERSION_IDENT) != AP_FOUND) return;
    std::string text = data_cycle_text(rec.name, std::time(nullptr));
    if (text.empty()) return;
    win_goto(route_window, 1, 18);
    win_clear_eol(route_window);
    win_puts(route_window, text.c_str());
    if (text.find("out of date") != std::string::npos) beep();
}
