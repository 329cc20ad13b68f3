// Data cycles: AIRAC numbering and the effective day of a version record's cycle text.
#include <gtest/gtest.h>

#include <cstdio>

#include "navdb/data_cycle.h"

namespace {

TEST(DataCycle, AiracCyclesBothWays) {
    struct {
        long year;
        int number;
        long y, m, d;  // first day, or y = 0 for a number the year has not
    } cases[] = {
        {2020, 1, 2020, 1, 2},  {2013, 1, 2013, 1, 10},   {2013, 10, 2013, 9, 19},
        {2026, 2, 2026, 2, 19}, {2020, 14, 2020, 12, 31},  // a year of fourteen cycles
        {2021, 14, 0, 0, 0},    {2021, 1, 2021, 1, 28},   {2013, 0, 0, 0, 0},
        {1998, 1, 1998, 1, 1},
    };
    for (const auto& c : cases) {
        long day = -1;
        bool known = airac_effective_day(c.year, c.number, &day);
        EXPECT_EQ(known, c.y != 0) << c.year << "/" << c.number;
        if (!known) continue;
        EXPECT_EQ(day, civil_day(c.y, unsigned(c.m), unsigned(c.d))) << c.year << "/" << c.number;
        char want[8];
        std::snprintf(want, sizeof want, "%02ld%02d", c.year % 100, c.number);
        EXPECT_EQ(airac_cycle_of_day(day), want);
        EXPECT_EQ(airac_cycle_of_day(day + 27), want);  // the cycle's last day
    }
    EXPECT_EQ(airac_cycle_of_day(civil_day(2021, 1, 27)), "2014");  // still 2020's last
}

TEST(DataCycle, EffectiveDayOfACycleText) {
    struct {
        const char* text;
        long y, m, d;  // y = 0: no day
    } cases[] = {
        {"NASR 2026-02-19", 2026, 2, 19},
        {"2026/02/19", 2026, 2, 19},
        {"2013.10", 2013, 9, 19},
        {"1310", 2013, 9, 19},
        {"2013.15", 0, 0, 0},
        {"NASR 2026-13-01", 0, 0, 0},
        {"cycle 13", 0, 0, 0},
        {"", 0, 0, 0},
    };
    for (const auto& c : cases) {
        long day = -1;
        bool known = data_cycle_day(c.text, &day);
        EXPECT_EQ(known, c.y != 0) << c.text;
        if (known) {
            EXPECT_EQ(day, civil_day(c.y, unsigned(c.m), unsigned(c.d))) << c.text;
        }
    }
}

}  // namespace
