// Navigation log: climb and top of climb, winds, times and fuel, and the limits of the
// 16-bit times and of the wind triangle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "formats/config.h"
#include "geo/geodesy.h"
#include "planner/flight/aircraft.h"
#include "planner/flight/navlog.h"
#include "planner/state/route_table.h"
#include "tests/flight/navlog_fixture.h"

namespace {

using navlog_test::NM;
using navlog_test::point;

class NavlogTest : public navlog_test::NavlogFixture {
  protected:
    void make_route(const std::vector<point>& points) { append_points(points); }

    void set_wind(int16_t dir, int16_t speed) {
        for (int i = 0; i < rt.count; ++i) {
            rt.wpt[i].wind_dir = dir;
            rt.wpt[i].wind_speed = speed;
        }
    }

    std::vector<uint8_t> snapshot() const {
        std::vector<uint8_t> bytes(size_t(rt.count) * (WAYPOINT_SIZE + SIDE_ENTRY_SIZE));
        for (int i = 0; i < rt.count; ++i) {
            waypoint_encode(rt.wpt[i], &bytes[i * (WAYPOINT_SIZE + SIDE_ENTRY_SIZE)]);
            side_entry_encode(rt.side[i],
                              &bytes[i * (WAYPOINT_SIZE + SIDE_ENTRY_SIZE) + WAYPOINT_SIZE]);
        }
        return bytes;
    }
};

// The climb example: 500 ft airport, cruise 8500 ft, climb 20000 ft in 22 min over
// 52 nm (141.8 kt, 909.1 ft/min), no wind: 384.6 ft/nm, top of climb at 20.8 nm. The
// destination is a VOR, flown to at the cruise altitude (no descent).
TEST_F(NavlogTest, TopOfClimbOfTheStandardClimb) {
    make_route({{"KAAA", 'A', 0, 500}, {"BBB", 'V', 100, 0}});
    const double total = rt.wpt[0].distance;
    log();

    ASSERT_EQ(rt.count, 3);
    const waypoint& toc = rt.wpt[1];
    EXPECT_EQ(std::string(toc.ident, 5), "**TOC");
    EXPECT_EQ(std::string(toc.ref_ident, 5), "**TOC");
    EXPECT_EQ(std::string(toc.fac, 3), "*TC");
    EXPECT_TRUE(rt.side[1].flags & SIDE_INSERTED);
    EXPECT_EQ(toc.altitude, 8500);
    EXPECT_NEAR(rt.wpt[0].distance, 20.8, 1e-4);
    EXPECT_NEAR(rt.wpt[0].distance + toc.distance, total, 1e-9);
    EXPECT_DOUBLE_EQ(toc.true_course, rt.wpt[0].true_course);
    geo_point at = gc_project(0, 0, rt.wpt[0].true_course, rt.wpt[0].distance);
    EXPECT_EQ(toc.lat, at.lat);
    EXPECT_EQ(toc.lon, at.lon);

    // The climb leg at climb TAS, its time and fuel.
    EXPECT_NEAR(rt.wpt[0].tas, 141.818, 1e-3);
    EXPECT_EQ(rt.wpt[0].tas_mark, 'C');
    EXPECT_FLOAT_EQ(rt.wpt[0].groundspeed, rt.wpt[0].tas);
    EXPECT_EQ(rt.wpt[0].ete, 528);  // 20.8 nm at 141.8 kt
    EXPECT_EQ(rt.wpt[1].eta, 528);
    EXPECT_NEAR(rt.wpt[1].fuel, 88.0 * 528 / 22 / 60, 1e-4);
    // The rest of the leg is flown at cruise TAS.
    EXPECT_FLOAT_EQ(rt.wpt[1].tas, 150.0f);
    EXPECT_EQ(rt.wpt[1].tas_mark, 'D');
    uint16_t ete1 = uint16_t(std::trunc(toc.distance * 3600 / 150.0 + 0.5));
    EXPECT_EQ(rt.wpt[1].ete, ete1);
    EXPECT_EQ(rt.wpt[2].eta, 528 + ete1);
    EXPECT_NEAR(rt.wpt[2].fuel, ete1 / 3600.0 * 200, 1e-3);
    EXPECT_NEAR(rt.side[2].total_fuel, 35 + rt.wpt[1].fuel + rt.wpt[2].fuel, 1e-3);
    // Record 0: ETA 0 and the run-up fuel.
    EXPECT_EQ(rt.wpt[0].eta, 0);
    EXPECT_FLOAT_EQ(rt.wpt[0].fuel, 35.0f);
    EXPECT_FLOAT_EQ(rt.side[0].total_fuel, 35.0f);
}

TEST_F(NavlogTest, RecomputingGivesTheSameLog) {
    make_route({{"KAAA", 'A', 0, 500},
                {"VOR1", 'V', 60, 0},
                {"FIX1", 'I', 130, 0},
                {"KBBB", 'A', 220, 300}});
    rt.wpt[1].wind_dir = 270;
    rt.wpt[1].wind_speed = 30;
    rt.wpt[3].wind_dir = 300;
    rt.wpt[3].wind_speed = 10;
    log();
    ASSERT_EQ(rt.count, 6);  // one top of climb, one top of descent
    std::vector<uint8_t> first = snapshot();
    log();
    EXPECT_EQ(snapshot(), first);
    route_remove_computed(rt);
    log();
    EXPECT_EQ(snapshot(), first);
}

TEST_F(NavlogTest, ShortClimbLegs) {
    // 5 nm reach 1923 ft of the 8000 needed: the next point is left climbing...
    make_route(
        {{"KAAA", 'A', 0, 500}, {"FIX1", 'I', 5, 0}, {"FIX2", 'I', 6, 0}, {"VOR9", 'V', 100, 0}});
    log();
    EXPECT_EQ(rt.wpt[1].alt_mark, 'C');
    EXPECT_EQ(rt.wpt[1].altitude, uint16_t(500 + 5 * 909.0909 * 60 / 141.81818));
    EXPECT_EQ(rt.wpt[2].alt_mark, 'C');  // ...and goes on climbing
    ASSERT_EQ(rt.count, 5);
    EXPECT_EQ(std::string(rt.wpt[3].ident, 5), "**TOC");

    // ...but an airport on the way keeps its field elevation.
    reset_route();
    make_route({{"KAAA", 'A', 0, 500}, {"KMID", 'A', 5, 5000}, {"KBBB", 'A', 100, 200}});
    log();
    EXPECT_EQ(rt.wpt[1].altitude, 5000);
    EXPECT_EQ(rt.wpt[1].alt_mark, 'H');
}

TEST_F(NavlogTest, NoWindGivesTasAndNoCorrection) {
    fp.operating_altitude = 0;
    make_route({{"AAA", 'V', 0, 0}, {"BBB", 'V', 50, 0}, {"CCC", 'V', 90, 0}});
    log();
    ASSERT_EQ(rt.count, 3);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(rt.wpt[i].groundspeed, 150.0f);
        EXPECT_FLOAT_EQ(rt.side[i + 1].wca, 0.0f);
    }
    EXPECT_EQ(rt.wpt[0].ete, 1200);
    EXPECT_EQ(rt.wpt[1].ete, 960);
    EXPECT_EQ(rt.wpt[2].eta, 2160);
}

struct triangle_case {
    int16_t dir, speed;
    float course, tas;
    float wca, groundspeed;
};

TEST(WindTriangle, Cases) {
    const triangle_case cases[] = {
        {360, 25, 90, 100, -14.5f, 96.8f},  // crosswind from the left
        {180, 25, 90, 100, 14.5f, 96.8f},   // from the right
        {-1, 40, 90, 100, 0, 100},          // no wind, whatever the speed
        {90, 20, 90, 120, 0, 100},          // direct headwind
        {270, 20, 90, 120, 0, 140},         // direct tailwind
        {0, 0, 45, 120, 0, 120},            // calm
        {270, 150, 90, 100, 0, 250},        // a tailwind stronger than TAS is fine
        {360, 100, 90, 100, 0, 0},          // crosswind equal to TAS: cannot hold course
        {360, 130, 90, 100, 0, 0},          // crosswind above TAS
        {90, 100, 90, 100, 0, 0},           // headwind equal to TAS
        {90, 130, 90, 100, 0, 0},           // headwind above TAS: no negative speeds
        {360, 25, 90, 0, 0, 0},             // no airspeed
    };
    for (const triangle_case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.dir << "/" << c.speed << " crs " << c.course << " tas " << c.tas);
        float wca = 99;
        float gs = wind_triangle(wca, c.dir, c.speed, c.course, c.tas);
        EXPECT_NEAR(wca, c.wca, 0.05);
        EXPECT_NEAR(gs, c.groundspeed, 0.05);
        EXPECT_TRUE(std::isfinite(gs) && std::isfinite(wca));
    }
}

TEST(WindTriangle, CalmGivesAPositiveZeroCorrection) {
    // Calm on every course, also where the wind would lie on the left: the correction is
    // +0, never -0, so the display shows "  0" and not " -0".
    for (float course : {0.0f, 90.0f, 162.0f, 198.0f, 270.0f, 359.0f}) {
        for (int16_t dir : {int16_t(-1), int16_t(0), int16_t(90)}) {
            SCOPED_TRACE(::testing::Message() << "course " << course << " wind " << dir);
            float wca = 99;
            EXPECT_EQ(wind_triangle(wca, dir, 0, course, 118.0f), 118.0f);
            EXPECT_EQ(wca, 0.0f);
            EXPECT_FALSE(std::signbit(wca));
        }
    }
}

struct leg_wind_case {
    int16_t d0, s0, d1, s1;
    int16_t dir, speed;
};

TEST_F(NavlogTest, LegWindCases) {
    const leg_wind_case cases[] = {
        {-1, -1, -1, -1, -1, 0},  // no wind at either end
        // Means of the two winds as vectors (east and north components halved).
        {270, 20, 290, 31, 282, 25},  // 282.18 / 25.13
        {350, 10, 10, 10, 0, 10},     // across north: 000 / 9.85
        {10, 10, 350, 20, 357, 15},   // 356.64 / 14.80
        {270, 23, 90, 23, 0, 0},      // opposite winds cancel
        {270, 20, -1, -1, 270, 20},   // one end only: that wind for the whole leg
        {-1, -1, 90, 15, 90, 15},
        {90, -1, -1, -1, 90, 0},  // a direction without a speed is calm
    };
    make_route({{"AAA", 'V', 0, 0}, {"BBB", 'V', 50, 0}});
    for (const leg_wind_case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.d0 << "/" << c.s0 << " " << c.d1 << "/" << c.s1);
        rt.wpt[0].wind_dir = c.d0;
        rt.wpt[0].wind_speed = c.s0;
        rt.wpt[1].wind_dir = c.d1;
        rt.wpt[1].wind_speed = c.s1;
        EXPECT_EQ(leg_wind_dir(rt, 0), c.dir);
        EXPECT_EQ(leg_wind_speed(rt, 0), c.speed);
    }
}

TEST_F(NavlogTest, ComputedPointsTakeTheWindBeyondThem) {
    make_route({{"KAAA", 'A', 0, 500}, {"BBB", 'V', 100, 0}, {"CCC", 'V', 200, 0}});
    rt.wpt[0].wind_dir = 270;
    rt.wpt[0].wind_speed = 20;
    rt.wpt[1].wind_dir = 290;
    rt.wpt[1].wind_speed = 40;
    rt.wpt[2].wind_dir = 310;
    rt.wpt[2].wind_speed = 60;
    log();
    ASSERT_EQ(std::string(rt.wpt[1].ident, 5), "**TOC");
    EXPECT_EQ(leg_wind_dir(rt, 0), 283);  // KAAA .. BBB across the TOC: 283.36/29.6
    EXPECT_EQ(leg_wind_speed(rt, 0), 30);
    EXPECT_EQ(leg_wind_dir(rt, 1), 283);  // TOC .. BBB: from KAAA
    EXPECT_EQ(leg_wind_dir(rt, 2), 302);  // 302.02
}

// A calm end is no wind: 9900 with 270/23 is 270/11.5, and 270/17 with 090/10 is
// 270/3.5, not the mean of directions and speeds. Flown east at 150 kt, the wind from
// 270 adds its speed to the groundspeed.
TEST_F(NavlogTest, LegWindsAreMeansOfVectors) {
    const struct {
        int16_t d0, s0, d1, s1;
        float groundspeed;
    } cases[] = {{0, 0, 270, 23, 161.5f}, {270, 17, 90, 10, 153.5f}};
    for (const auto& c : cases) {
        reset_route();
        make_route({{"AAA", 'V', 0, 0}, {"BBB", 'V', 50, 0}});
        rt.wpt[0].wind_dir = c.d0;
        rt.wpt[0].wind_speed = c.s0;
        rt.wpt[1].wind_dir = c.d1;
        rt.wpt[1].wind_speed = c.s1;
        log();
        EXPECT_NEAR(rt.wpt[0].groundspeed, c.groundspeed, 1e-3) << c.d0 << "/" << c.s0;
        EXPECT_EQ(leg_wind_dir(rt, 0), 270);
    }
}

TEST_F(NavlogTest, UnflyableLegStaysFiniteAndSaysSo) {
    fp.operating_altitude = 0;
    make_route({{"AAA", 'V', 0, 0}, {"BBB", 'V', 50, 0}, {"CCC", 'V', 90, 0}});
    set_wind(360, 160);  // crosswind above the 150 kt TAS on the eastbound legs
    log();
    EXPECT_TRUE(navlog_leg_unflyable(rt, 0));
    EXPECT_FLOAT_EQ(rt.wpt[0].groundspeed, 0.0f);
    EXPECT_EQ(rt.wpt[0].ete, NAVLOG_NO_TIME);
    EXPECT_EQ(rt.wpt[1].eta, NAVLOG_NO_TIME);
    EXPECT_EQ(rt.wpt[2].eta, NAVLOG_NO_TIME);
    EXPECT_FLOAT_EQ(rt.wpt[1].fuel, 0.0f);
    for (int i = 0; i < rt.count; ++i) {
        EXPECT_TRUE(std::isfinite(rt.side[i].total_fuel));
        EXPECT_TRUE(std::isfinite(rt.side[i].wca));
    }

    // A headwind stronger than the airspeed in a climb: no progress, no division by 0.
    reset_route();
    make_route({{"KAAA", 'A', 0, 500}, {"BBB", 'V', 50, 0}});
    fp.operating_altitude = 8500;
    set_wind(90, 200);
    log();
    EXPECT_EQ(rt.count, 2);
    EXPECT_TRUE(navlog_leg_unflyable(rt, 0));
    EXPECT_EQ(rt.wpt[0].ete, NAVLOG_NO_TIME);
}

TEST_F(NavlogTest, DamagedLegValuesGiveNoTimeNotGarbage) {
    fp.operating_altitude = 0;
    make_route({{"AAA", 'V', 0, 0}, {"BBB", 'V', 50, 0}, {"CCC", 'V', 90, 0}});
    rt.wpt[0].distance = std::nan("");
    rt.wpt[1].true_course = std::nan("");
    log();
    EXPECT_EQ(rt.wpt[0].ete, NAVLOG_NO_TIME);
    EXPECT_TRUE(navlog_leg_unflyable(rt, 1));
    for (int i = 0; i < rt.count; ++i) {
        EXPECT_TRUE(std::isfinite(rt.wpt[i].fuel));
        EXPECT_TRUE(std::isfinite(rt.side[i].total_fuel));
        EXPECT_TRUE(std::isfinite(rt.side[i].wca));
    }
}

TEST_F(NavlogTest, TimesBeyondSixteenBitsSaturate) {
    fp.operating_altitude = 0;
    fp.true_airspeed = 100.0f;
    // 1500 nm at 100 kt is 54000 s; two such legs do not fit in 16 bits.
    make_route({{"AAA", 'V', 0, 0}, {"BBB", 'V', 1500, 0}, {"CCC", 'V', 3000, 0}});
    log();
    EXPECT_FALSE(navlog_leg_unflyable(rt, 0));
    EXPECT_EQ(rt.wpt[1].eta, rt.wpt[0].ete);
    EXPECT_NEAR(rt.wpt[0].ete, 54000, 2);
    EXPECT_EQ(rt.wpt[2].eta, NAVLOG_NO_TIME);

    // One leg of 2000 nm: 72000 s, its time is unknown but its fuel still counts.
    reset_route();
    make_route({{"AAA", 'V', 0, 0}, {"BBB", 'V', 2000, 0}});
    log();
    EXPECT_EQ(rt.wpt[0].ete, NAVLOG_NO_TIME);
    EXPECT_EQ(rt.wpt[1].eta, NAVLOG_NO_TIME);
    EXPECT_NEAR(rt.wpt[1].fuel, rt.wpt[0].distance / 100.0 * 200, 0.1);
}

TEST_F(NavlogTest, FullTableGetsNoTopOfClimb) {
    fp.operating_altitude = 8500;
    std::vector<point> points;
    points.push_back({"KAAA", 'A', 0, 500});
    for (int k = 1; k < ROUTE_CAPACITY; ++k) points.push_back({"FIX", 'I', 40.0 * k, 0});
    make_route(points);
    ASSERT_EQ(rt.count, ROUTE_CAPACITY);
    log();
    EXPECT_EQ(rt.count, ROUTE_CAPACITY);
    EXPECT_EQ(rt.wpt[0].tas_mark, 'C');
    EXPECT_EQ(rt.wpt[1].altitude, 8500);
}

TEST_F(NavlogTest, AircraftWithoutClimbFiguresCruisesInstead) {
    ac.climb_time = 0;
    make_route({{"KAAA", 'A', 0, 500}, {"BBB", 'V', 50, 0}});
    log();
    EXPECT_EQ(rt.count, 2);
    EXPECT_FLOAT_EQ(rt.wpt[0].groundspeed, 150.0f);
    EXPECT_TRUE(std::isfinite(rt.wpt[1].fuel));
}

TEST_F(NavlogTest, AltitudesFollowTheCruiseAltitude) {
    make_route({{"KAAA", 'A', 0, 500}, {"BBB", 'V', 100, 0}, {"KBBB", 'A', 200, 300}});
    rt.wpt[1].alt_mark = 'C';
    rt.wpt[1].altitude = 1234;
    fp.operating_altitude = 0;
    log();
    EXPECT_EQ(rt.wpt[0].altitude, 500);
    EXPECT_EQ(rt.wpt[1].altitude, 0);
    EXPECT_EQ(rt.wpt[1].alt_mark, 'D');
    EXPECT_EQ(rt.wpt[2].altitude, 300);
}

}  // namespace
