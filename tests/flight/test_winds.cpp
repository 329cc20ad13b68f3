// Wind codes, interpolation, and the winds-aloft bulletin reader.
#include <gtest/gtest.h>

#include <string>

#include "planner/flight/winds.h"
#include "planner/flight/winds_bulletin.h"

namespace {

TEST(WindCode, CodesAsTheForecastsWriteThem) {
    struct {
        unsigned code;
        int dir, speed;
    } cases[] = {
        {2715, 270, 15},              // plain
        {7715, 270, 115},             // 100 knots and more: 50 added to the direction
        {7799, 270, 199},             // 199 knots and more
        {9900, 0, 0},                 // light and variable: calm, not "no wind"
        {9915, 0, 0},     {0, 0, 0},  // 0000: a wind from 0 at 0
        {3620, 360, 20},  {5105, 10, 105}, {5, 0, 5},  // "5" and three other characters
    };
    for (const auto& c : cases) {
        wind_value w = wind_from_code(c.code);
        EXPECT_EQ(w.dir, c.dir) << c.code;
        EXPECT_EQ(w.speed, c.speed) << c.code;
    }
}

TEST(WindCode, AnswerReadFromItsLeadingDigits) {
    unsigned code = 77;
    EXPECT_TRUE(wind_code_read("2715", code));
    EXPECT_EQ(code, 2715u);
    EXPECT_TRUE(wind_code_read("27x5", code));
    EXPECT_EQ(code, 27u);
    EXPECT_FALSE(wind_code_read("x715", code));
}

TEST(WindInterpolation, OnEastAndNorthComponents) {
    // 270 at 20 and 360 at 20 halfway: components (-20, 0) and (0, 20) average to
    // (-10, 10), which is a wind from 315 at 14.14 knots.
    wind_value w = wind_interpolate({270, 20}, {360, 20}, 0.5);
    EXPECT_EQ(w.dir, 315);
    EXPECT_EQ(w.speed, 14);
    // Opposite winds of equal speed cancel to calm.
    w = wind_interpolate({90, 30}, {270, 30}, 0.5);
    EXPECT_EQ(w.dir, 0);
    EXPECT_EQ(w.speed, 0);
    // Across north, not the long way round through south.
    w = wind_interpolate({350, 10}, {10, 10}, 0.5);
    EXPECT_EQ(w.dir, 360);
    EXPECT_EQ(w.speed, 10);
    w = wind_interpolate({-1, 0}, {200, 12}, 0.3);
    EXPECT_EQ(w.dir, 200);
}

const char* const BULLETIN =
    "FBUS31 KWNO 241359\n"
    "FD1US1\n"
    "DATA BASED ON 241200Z\n"
    "VALID 241800Z   FOR USE 1400-2100Z. TEMPS NEG ABV 24000\n"
    "\n"
    "FT  3000    6000    9000   12000   18000   24000  30000  34000  39000\n"
    "OAK 2713 2818+09 2822+03 2727-03 2638-16 2651-28 266043 266553 267262\n"
    "DEN              2315+04 2530-10 2745-22 7710-30 771545 772055 269961\n"
    "ABQ      2720+10 3620+05\n"
    "BAD 2713 28X8+09\n"
    "LAX 9900 9900+12\n"
    "     2713 2818+09\n"
    "$$\n";

TEST(WindsBulletin, ReadsLevelsStationsAndTheValidTime) {
    winds_bulletin b;
    ASSERT_EQ(WB_OK, winds_bulletin_decode(BULLETIN, b));
    EXPECT_EQ(b.valid, "241800Z");
    EXPECT_EQ(b.for_use, "1400-2100Z");
    ASSERT_EQ(b.levels,
              (std::vector<int>{3000, 6000, 9000, 12000, 18000, 24000, 30000, 34000, 39000}));
    ASSERT_EQ(b.stations.size(), 4u);  // OAK DEN ABQ LAX

    const winds_station_row* oak = winds_bulletin_station(b, "oak");
    ASSERT_NE(oak, nullptr);
    EXPECT_EQ(oak->w[0]->dir, 270);
    EXPECT_EQ(oak->w[0]->speed, 13);
    EXPECT_EQ(oak->w[8]->dir, 260);  // 267262: temperature -62 without a sign
    EXPECT_EQ(oak->w[8]->speed, 72);

    // Over a high station the low levels are blank; 7710 is 270 at 110 knots.
    const winds_station_row* den = winds_bulletin_station(b, "DEN");
    ASSERT_NE(den, nullptr);
    EXPECT_FALSE(den->w[0]);
    EXPECT_FALSE(den->w[1]);
    EXPECT_EQ(den->w[2]->dir, 230);
    EXPECT_EQ(den->w[5]->dir, 270);
    EXPECT_EQ(den->w[5]->speed, 110);
    EXPECT_EQ(den->w[8]->speed, 99);

    // The row that does not parse and the row without a station are reported by line.
    ASSERT_EQ(b.errors.size(), 2u);
    EXPECT_EQ(b.errors[0].line, 10);
    EXPECT_EQ(b.errors[1].line, 12);
    EXPECT_EQ(winds_bulletin_station(b, "BAD"), nullptr);
}

TEST(WindsBulletin, WindAtAnAltitude) {
    winds_bulletin b;
    ASSERT_EQ(WB_OK, winds_bulletin_decode(BULLETIN, b));
    const winds_station_row& abq = *winds_bulletin_station(b, "ABQ");
    struct {
        double altitude;
        int dir, speed;
    } cases[] = {
        {7500, 315, 14},  // halfway between 6000 (270/20) and 9000 (360/20)
        {6000, 270, 20},
        {2000, 270, 20},   // below the lowest forecast: the lowest one
        {30000, 360, 20},  // above the highest forecast: the highest one
    };
    for (const auto& c : cases) {
        wind_value w = winds_at_altitude(b, abq, c.altitude);
        EXPECT_EQ(w.dir, c.dir) << c.altitude;
        EXPECT_EQ(w.speed, c.speed) << c.altitude;
    }
    // Over a high station, below its first group: that group's wind.
    wind_value w = winds_at_altitude(b, *winds_bulletin_station(b, "DEN"), 3000);
    EXPECT_EQ(w.dir, 230);
    EXPECT_EQ(w.speed, 15);
    // Light and variable is calm.
    w = winds_at_altitude(b, *winds_bulletin_station(b, "LAX"), 4000);
    EXPECT_EQ(w.dir, 0);
    EXPECT_EQ(w.speed, 0);
}

TEST(WindsBulletin, TextWithoutLevelsIsRefused) {
    winds_bulletin b;
    EXPECT_EQ(WB_NO_LEVELS, winds_bulletin_decode("VALID 241800Z\nOAK 2713 2818+09\n", b));
    EXPECT_EQ(b.valid, "241800Z");
    EXPECT_TRUE(b.stations.empty());
    EXPECT_EQ(WB_NO_LEVELS, winds_bulletin_decode("", b));
    EXPECT_EQ(WB_NO_LEVELS, winds_bulletin_decode("FT\nOAK 2713\n", b));
}

TEST(WindsBulletin, AHighTableAddsItsLevelsToTheSameStations) {
    std::string text = std::string(BULLETIN) +
                       "FT  45000  53000\n"
                       "OAK 750655 760958\n";
    winds_bulletin b;
    ASSERT_EQ(WB_OK, winds_bulletin_decode(text, b));
    ASSERT_EQ(b.levels.size(), 11u);
    const winds_station_row& oak = *winds_bulletin_station(b, "OAK");
    ASSERT_EQ(oak.w.size(), 11u);
    EXPECT_EQ(oak.w[9]->dir, 250);
    EXPECT_EQ(oak.w[9]->speed, 106);
    EXPECT_FALSE(winds_bulletin_station(b, "DEN")->w[10]);
}

}  // namespace
