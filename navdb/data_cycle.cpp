// Data cycles and their effective days.
#include "navdb/data_cycle.h"

#include <cstdio>

namespace {

// Cycle starts lie at airac_epoch() plus whole multiples of this.
constexpr long AIRAC_DAYS = 28;

// 2020-01-02, the first day of AIRAC cycle 2001.
long airac_epoch() {
    return civil_day(2020, 1, 2);
}

// Floor division, for days before the epoch.
long floor_div(long a, long b) {
    // Rounds toward minus infinity for positive b: floor_div(-1, 28) is -1, where plain division
    // gives 0.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The first day of the first AIRAC cycle that begins in `year`.
long first_cycle_day(long year) {
    long jan1 = civil_day(year, 1, 1);
    // Negating the floor of the negated difference rounds up. For 2021, January 1 is 365 days
    // after the epoch; 365 / 28 rounds up to 14, and 392 days give 2021-01-28.
    return airac_epoch() + AIRAC_DAYS * -floor_div(airac_epoch() - jan1, AIRAC_DAYS);
}

// Sets `*value` only when all n characters exist and are digits.
bool digits(std::string_view s, size_t at, size_t n, long* value) {
    if (at + n > s.size()) return false;
    long v = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    *value = v;
    return true;
}

}  // namespace

long civil_day(long y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // March becomes month 0 and February 11; adding -3 works through unsigned wraparound.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 719468;
}

bool airac_effective_day(long year, int number, long* day) {
    if (number < 1) return false;
    long start = first_cycle_day(year) + AIRAC_DAYS * (number - 1);
    // A start in the next year means this year has no such cycle: 2020 has 14, the last starting
    // on December 31.
    if (start >= civil_day(year + 1, 1, 1)) return false;
    *day = start;
    return true;
}

std::string airac_cycle_of_day(long day) {
    long start = airac_epoch() + AIRAC_DAYS * floor_div(day - airac_epoch(), AIRAC_DAYS);
    // The year of the cycle's first day; its first cycle may lie in the year before.
    long year = 1970 + floor_div(start, 366);
    while (civil_day(year + 1, 1, 1) <= start) ++year;
    while (civil_day(year, 1, 1) > start) --year;
    long number = (start - first_cycle_day(year)) / AIRAC_DAYS + 1;
    char text[32];
    // The double remainder keeps the two digits non-negative for years below zero.
    std::snprintf(text, sizeof text, "%02ld%02ld", ((year % 100) + 100) % 100, number);
    return text;
}

bool data_cycle_day(std::string_view s, long* day) {
    for (size_t at = 0; at + 10 <= s.size(); ++at) {
        long y, m, d;
        char sep = s[at + 4];
        if ((sep != '-' && sep != '/') || s[at + 7] != sep || !digits(s, at, 4, &y) ||
            !digits(s, at + 5, 2, &m) || !digits(s, at + 8, 2, &d))
            continue;
        // The first text shaped like a date decides; an impossible month ends the search instead
        // of trying the cycle forms.
        if (m < 1 || m > 12 || d < 1 || d > 31) return false;
        *day = civil_day(y, unsigned(m), unsigned(d));
        return true;
    }
    long y, n;
    if (s.size() == 7 && s[4] == '.' && digits(s, 0, 4, &y) && digits(s, 5, 2, &n))
        return airac_effective_day(y, int(n), day);
    if (s.size() == 4 && digits(s, 0, 2, &y) && digits(s, 2, 2, &n))
        return airac_effective_day(2000 + y, int(n), day);
    return false;
}
