// The 28-day rule of the NASR subscription.
#include "net/nasr_cycle.h"

#include <cstdio>

namespace {

// Year, month and day of a day number (the inverse of the civil calendar count).
void civil_of(long z, long& y, unsigned& m, unsigned& d) {
    z += 719468;
    long era = (z >= 0 ? z : z - 146096) / 146097;
    unsigned doe = unsigned(z - era * 146097);
    unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = long(yoe) + era * 400;
    unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    if (m <= 2) ++y;
}

long floor_div(long a, long b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

long nasr_cycle_current(long day) {
    return NASR_KNOWN_CYCLE_DAY +
           NASR_CYCLE_DAYS * floor_div(day - NASR_KNOWN_CYCLE_DAY, NASR_CYCLE_DAYS);
}

long nasr_cycle_next(long day) {
    return nasr_cycle_current(day) + NASR_CYCLE_DAYS;
}

std::string nasr_cycle_iso(long day) {
    long y;
    unsigned m, d;
    civil_of(day, y, m, d);
    char buf[32];  // room for any long year, though a cycle has four digits
    std::snprintf(buf, sizeof buf, "%04ld-%02u-%02u", y, m, d);
    return buf;
}

std::string nasr_csv_zip_name(long day) {
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    long y;
    unsigned m, d;
    civil_of(day, y, m, d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02u_%s_%04ld_CSV.zip", d, months[m - 1], y);
    return buf;
}
