// The 28-day rule of the NASR subscription against 2026-02-19, a known edition: the
// edition in effect and the next one on the first and last days of cycles, on the day
// the next one is published, and the published file names.
#include <gtest/gtest.h>

#include "navdb/data_cycle.h"
#include "net/nasr_cycle.h"

namespace {

long day_of(const char* iso) {
    long day = 0;
    EXPECT_TRUE(data_cycle_day(iso, &day)) << iso;
    return day;
}

TEST(NasrCycle, EffectiveDatesByTheTwentyEightDayRule) {
    EXPECT_EQ(day_of("2026-02-19"), NASR_KNOWN_CYCLE_DAY);
    struct {
        const char* today;
        const char* current;
        const char* next;
    } cases[] = {
        {"2026-02-19", "2026-02-19", "2026-03-19"},  // first day of the known edition
        {"2026-03-18", "2026-02-19", "2026-03-19"},  // its last day
        {"2026-03-19", "2026-03-19", "2026-04-16"},  // the next takes over
        {"2026-02-18", "2026-01-22", "2026-02-19"},  // the day before: the edition before
        {"2026-01-22", "2026-01-22", "2026-02-19"},  // 2026-02-19 published 28 days ahead
        {"2025-11-27", "2025-11-27", "2025-12-25"},  // a 56-day major, backwards
        {"2025-11-26", "2025-10-30", "2025-11-27"}, {"2026-12-24", "2026-12-24", "2027-01-21"},
        {"2027-01-02", "2026-12-24", "2027-01-21"}, {"2027-01-20", "2026-12-24", "2027-01-21"},
        {"2027-01-21", "2027-01-21", "2027-02-18"},
    };
    for (const auto& c : cases) {
        long today = day_of(c.today);
        EXPECT_EQ(nasr_cycle_iso(nasr_cycle_current(today)), c.current) << c.today;
        EXPECT_EQ(nasr_cycle_iso(nasr_cycle_next(today)), c.next) << c.today;
    }
}

TEST(NasrCycle, PublishedFileNames) {
    struct {
        const char* day;
        const char* name;
    } cases[] = {
        {"2026-02-19", "19_Feb_2026_CSV.zip"},
        {"2026-09-03", "03_Sep_2026_CSV.zip"},  // two-digit day
        {"2026-12-24", "24_Dec_2026_CSV.zip"},
        {"2027-01-21", "21_Jan_2027_CSV.zip"},
    };
    for (const auto& c : cases) EXPECT_EQ(nasr_csv_zip_name(day_of(c.day)), c.name) << c.day;
}

}  // namespace
