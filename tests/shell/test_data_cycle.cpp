// The data cycle shown at start-up: the version record's text after the data version,
// and the age of its effective date once it is past its 28-day cycle (56 days for
// en-route-only data).
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

#include "formats/version.h"
#include "navdb/record.h"
#include "planner/screen/status.h"
#include "planner/shell/startup_database.h"
#include "platform/clock.h"
#include "tests/common/sample_session.h"

namespace {

std::time_t utc(int year, int month, int day) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    return timegm(&t);
}

std::string text_for(const std::string& name, std::time_t now) {
    char field[sizeof(nav_record{}.name)];
    std::memset(field, ' ', sizeof field);
    std::memcpy(field, name.data(), std::min(name.size(), sizeof field));
    return data_cycle_text(field, now);
}

TEST(DataCycle, TextAndAge) {
    struct {
        const char* name;
        std::time_t now;
        const char* text;
    } cases[] = {
        {"V3.3.0 NASR 2026-02-19", utc(2026, 3, 1), "Navigation data NASR 2026-02-19"},
        {"V3.3.0 NASR 2026-02-19", utc(2026, 3, 18), "Navigation data NASR 2026-02-19"},  // 27
        {"V3.3.0 NASR 2026-02-19", utc(2026, 3, 19),
         "Navigation data NASR 2026-02-19 -- 28 days old, out of date"},
        {"V3.3.0 NASR ENR 2026-02-19", utc(2026, 4, 15), "Navigation data NASR ENR 2026-02-19"},
        {"V3.3.0 NASR ENR 2026-02-19", utc(2026, 4, 16),
         "Navigation data NASR ENR 2026-02-19 -- 56 days old, out of date"},
        {"V3.3.0 NASR 2026-02-19", utc(2026, 12, 24),
         "Navigation data NASR 2026-02-19 -- 308 days old, out of date"},
        {"V3.3.0 NASR 2024-02-29", utc(2024, 3, 1), "Navigation data NASR 2024-02-29"},
        // AIRAC cycle 1310 took effect on 2013-09-19.
        {"V3.3.0 2013.10", utc(2013, 10, 16), "Navigation data 2013.10"},
        {"V3.3.0 2013.10", utc(2013, 10, 17),
         "Navigation data 2013.10 -- 28 days old, out of date"},
        {"V3.3.0 2013.10", utc(2026, 12, 24),
         "Navigation data 2013.10 -- 4844 days old, out of date"},
        {"V3.3.0 2013.15", utc(2026, 12, 24), "Navigation data 2013.15"},  // no such cycle
        {"V3.3.0 NASR 2026-13-01", utc(2027, 1, 1), "Navigation data NASR 2026-13-01"},
        {"V3.3.0 ", utc(2026, 1, 1), ""},
        {"V3.2.2 NASR 2026-02-19", utc(2026, 3, 1), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, text_for(c.name, c.now)) << c.name;
}

// The title names the effective date of the open database's cycle, in capitals once the
// data are out of date; a long suffix gives way to it.
class TitleCycle : public SampleDatabaseTest {};

TEST_F(TitleCycle, EffectiveDateInTheTitle) {
    clock_fix(utc(2013, 10, 3));
    show_title("Cessna C340A (default)");
    EXPECT_EQ(std::string(status_module.title_text),
              "ZELM V" + std::string(PROGRAM_VERSION) +
                  " planner -- Cessna C340A (default)  Data 2013-09-19");
    clock_fix(utc(2026, 12, 24));
    show_title(std::string(70, 'x').c_str());
    std::string title = status_module.title_text;
    EXPECT_LE(title.size(), 76u);
    EXPECT_EQ(title.substr(title.size() - 29), "  DATA 2013-09-19 OUT OF DATE");
    // A description of words gives way by whole words.
    show_title("Cessna 172S four-seat piston single, typical figures");
    title = status_module.title_text;
    EXPECT_LE(title.size(), 76u);
    EXPECT_EQ(title, "ZELM V" + std::string(PROGRAM_VERSION) +
                         " planner -- Cessna 172S four-seat  DATA 2013-09-19 OUT OF DATE");
    clock_fix(0);
    ap_close();
    show_title("Cessna");  // no database: no cycle
    EXPECT_EQ(
        std::string(status_module.title_text).substr(std::strlen(status_module.title_text) - 9),
        "-- Cessna");
}

}  // namespace
