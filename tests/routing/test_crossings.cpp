// Longitudinal crossings: the meridians a leg crosses in flying order, their names, the
// points on the great circle, eastern longitudes and the 180-degree meridian, the
// typed increment, and a route that cannot take the points.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "formats/config.h"
#include "geo/geodesy.h"
#include "geo/magvar.h"
#include "navdb/record.h"
#include "planner/routing/crossings.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"
#include "platform/clock.h"
#include "tests/common/route_idents.h"

namespace {

constexpr double DEG = COORD_PER_DEGREE;
constexpr std::time_t DAY = 1782864000;  // 2026-07-01 00:00 UTC

// The flight parameters of every case: 7,000 ft.
flight_params_state flight() {
    flight_params_state f;
    f.operating_altitude = 7000;
    return f;
}

// A route of two user points at (lat, lon) in degrees, longitude west positive.
void leg(double lat1, double lon1, double lat2, double lon2) {
    route_reset();
    for (int k = 0; k < 2; ++k) {
        ASSERT_EQ(route_open_slot(route_count - 1), 0);
        waypoint& w = route_wpt[route_count - 1];
        std::memcpy(w.ident, k == 0 ? "-LTLN" : "-LTL2", 5);
        std::memcpy(w.fac, "UW ", 3);
        std::memcpy(w.via, k == 0 ? "D->   " : "V16   ", 6);
        w.lat = int32_t((k == 0 ? lat1 : lat2) * DEG);
        w.lon = int32_t((k == 0 ? lon1 : lon2) * DEG);
        w.mea = k == 0 ? 0 : 45;  // the MEA of the airway leg into the second point
    }
    route_recompute_legs();
}

struct crossing_case {
    const char* name;
    double lat1, lon1, lat2, lon2, increment;
    std::vector<std::string> idents;  // between the two ends, in flying order
};

const crossing_case CASES[] = {
    {"westwards", 40, 72.3, 41, 96.0, 10, {"-X080*", "-X090*"}},
    {"eastwards", 41, 96.0, 40, 72.3, 10, {"-X090*", "-X080*"}},
    // A meridian through an end gives no point (it would make a leg of no length).
    {"west_onto_a_meridian", 40, 72.3, 41, 90.0, 10, {"-X080*"}},
    {"east_onto_a_meridian", 41, 96.0, 40, 80.0, 10, {"-X090*"}},
    {"east_from_a_meridian", 41, 90.0, 40, 72.3, 10, {"-X080*"}},
    {"west_from_a_meridian", 40, 80.0, 41, 96.0, 10, {"-X090*"}},
    {"along_a_meridian", 40, 90.0, 45, 90.0, 1, {}},
    {"eastern_hemisphere", 50, -10.5, 51, -5.0, 2, {"-E010*", "-E008*", "-E006*"}},
    {"across_greenwich", 51, 1.5, 50, -1.5, 1, {"-X001*", "-X000*", "-E001*"}},
    {"across_180_eastwards", 40, -170.0, 45, 170.0, 5, {"-E175*", "-X180*", "-X175*"}},
    {"across_180_westwards", 45, 172.0, 40, -174.0, 5, {"-X175*", "-X180*", "-E175*"}},
};

class Crossings : public ::testing::TestWithParam<crossing_case> {
  protected:
    void SetUp() override {
        config_reset();
        route_reset();
        clock_fix(DAY);
    }
    void TearDown() override {
        route_reset();
        clock_fix(0);
    }
};

TEST_P(Crossings, PointsOnTheGreatCircleInFlyingOrder) {
    const crossing_case& c = GetParam();
    leg(c.lat1, c.lon1, c.lat2, c.lon2);
    const waypoint a = route_wpt[0], b = route_wpt[1];
    const double whole = gc_course_distance(a.lat, a.lon, b.lat, b.lon).distance;
    int32_t step = 0;
    ASSERT_EQ(crossings_parse_increment(std::to_string(c.increment).c_str(), &step), XING_OK);
    int32_t inserted = -1;
    ASSERT_EQ(crossings_insert(0, step, flight(), &inserted), XING_OK);
    std::vector<std::string> expected = {"-LTLN"};
    expected.insert(expected.end(), c.idents.begin(), c.idents.end());
    expected.push_back("-LTL2");
    EXPECT_EQ(test_common::route_idents(), expected);
    EXPECT_EQ(inserted, int32_t(c.idents.size()));
    route_recompute_legs();
    double flown = 0;
    for (int i = 0; i + 1 < route_count; ++i) flown += route_wpt[i].distance;
    // Every point lies on the great circle: the legs add up to the whole.
    EXPECT_NEAR(flown, whole, 0.05);
    for (int i = 1; i + 1 < route_count; ++i) {
        const waypoint& w = route_wpt[i];
        EXPECT_EQ(std::string(w.fac, 3), "UX ");
        EXPECT_EQ(std::string(w.name, 20), "Longitudinal xing   ");
        EXPECT_EQ(std::string(w.via, 6), "V16   ");
        EXPECT_EQ(w.mea, 45);  // every part of the leg keeps the leg's MEA
        // No database, so no reference VOR: the magnetic model's variation of the day.
        EXPECT_EQ(w.ref_var, wmm_variation(w.lat, w.lon, decimal_year(DAY)));
        EXPECT_EQ(w.altitude, 7000);
        EXPECT_EQ(w.alt_mark, 'D');
        EXPECT_EQ(w.lon % (step % COORD_PER_DEGREE == 0 ? step : 1), 0);
        EXPECT_GT(w.lon, -180 * COORD_PER_DEGREE);
        EXPECT_LE(w.lon, 180 * COORD_PER_DEGREE);
    }
    EXPECT_EQ(std::string(route_wpt[route_count - 1].via, 6), "V16   ");
    EXPECT_EQ(route_wpt[route_count - 1].mea, 45);
}

INSTANTIATE_TEST_SUITE_P(Legs, Crossings, ::testing::ValuesIn(CASES),
                         [](const auto& test_info) { return std::string(test_info.param.name); });

TEST(CrossingIncrement, OnlyANumberAboveZeroIsTaken) {
    struct {
        const char* text;
        int16_t result;
        int32_t step;
    } cases[] = {
        {"10", XING_OK, 36000000}, {"2.5", XING_OK, 9000000}, {" 5  ", XING_OK, 18000000},
        {"abc", XING_BAD_STEP, 0}, {"0", XING_BAD_STEP, 0},   {"-5", XING_BAD_STEP, 0},
        {"5x", XING_BAD_STEP, 0},  {"", XING_BAD_STEP, 0},    {"1e-9", XING_BAD_STEP, 0},
        {"nan", XING_BAD_STEP, 0}, {"400", XING_BAD_STEP, 0},
    };
    for (const auto& c : cases) {
        int32_t step = 0;
        EXPECT_EQ(crossings_parse_increment(c.text, &step), c.result) << c.text;
        if (c.result == XING_OK) {
            EXPECT_EQ(step, c.step) << c.text;
        }
    }
}

TEST(CrossingRoute, PointsThatDoNotFitChangeNothing) {
    route_reset();
    leg(40, 72.3, 41, 96.0);
    int32_t step = 0;
    ASSERT_EQ(crossings_parse_increment("0.1", &step), XING_OK);  // 237 meridians
    EXPECT_EQ(crossings_insert(0, step, flight(), nullptr), XING_ROUTE_FULL);
    EXPECT_EQ(route_count, 2);
    // A step of one internal unit is refused as quickly.
    EXPECT_EQ(crossings_insert(0, 1, flight(), nullptr), XING_ROUTE_FULL);
    EXPECT_EQ(crossings_insert(1, step, flight(), nullptr), XING_NO_LEG);
    route_reset();
}

}  // namespace
