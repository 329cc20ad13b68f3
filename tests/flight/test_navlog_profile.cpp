// The vertical profile of the navigation log: the climb goes on towards the cruise
// altitude across airports in mid-route and into the last leg, and the last leg comes
// down to the destination from a top of descent.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "formats/config.h"
#include "planner/flight/aircraft.h"
#include "planner/flight/navlog.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"
#include "tests/flight/navlog_fixture.h"

namespace {

using navlog_test::NM;
using navlog_test::point;

class NavlogProfile : public navlog_test::NavlogFixture {
  protected:
    // The route of these points alone.
    void make_route(const std::vector<point>& points) {
        reset_route();
        append_points(points);
    }
    std::string idents() const {
        std::string s;
        for (int i = 0; i < rt.count; ++i) {
            std::string id(rt.wpt[i].ident, 5);
            s += id.substr(0, id.find_last_not_of(' ') + 1) + " ";
        }
        return s;
    }
    int index_of(const char* ident) const {
        for (int i = 0; i < rt.count; ++i)
            if (std::strncmp(rt.wpt[i].ident, ident, std::strlen(ident)) == 0) return i;
        return -1;
    }
};

constexpr double CLIMB_GRADIENT = 909.0909 * 60 / 141.81818;  // ft per nm in calm air
constexpr double DESCENT_GRADIENT = 500.0 * 60 / 150.0;       // ft per nm at 150 kt

// An airport on the way is flown over: the climb does not end there, and the log is
// the one of the same route through a fix at that place.
TEST_F(NavlogProfile, AirportInMidRouteDoesNotEndTheClimb) {
    make_route({{"KAAA", 'A', 0, 500}, {"KMID", 'A', 8, 163}, {"BBB", 'V', 100, 0}});
    log();
    EXPECT_EQ(idents(), "KAAA KMID **TOC BBB ");
    const int toc = index_of("**TOC");
    ASSERT_EQ(toc, 2);
    // 8000 ft to gain at 384.6 ft/nm: 20.8 nm from KAAA, 12.8 past KMID.
    EXPECT_NEAR(rt.wpt[0].distance + rt.wpt[1].distance, 8000 / CLIMB_GRADIENT, 0.01);
    EXPECT_EQ(rt.wpt[1].tas_mark, 'C');  // still climbing from KMID
    EXPECT_EQ(rt.wpt[1].alt_mark, 'H');  // the airport keeps its field elevation
    EXPECT_EQ(rt.wpt[1].altitude, 163);
    EXPECT_EQ(rt.wpt[toc].altitude, 8500);
    const uint16_t eta = rt.wpt[rt.count - 1].eta;
    const float fuel = rt.side[rt.count - 1].total_fuel;

    make_route({{"KAAA", 'A', 0, 500}, {"FIX", 'I', 8, 0}, {"BBB", 'V', 100, 0}});
    log();
    EXPECT_EQ(idents(), "KAAA FIX **TOC BBB ");
    EXPECT_EQ(rt.wpt[rt.count - 1].eta, eta);
    EXPECT_FLOAT_EQ(rt.side[rt.count - 1].total_fuel, fuel);
    EXPECT_EQ(rt.wpt[1].alt_mark, 'C');
    EXPECT_EQ(rt.wpt[1].altitude, uint16_t(500 + 8 * CLIMB_GRADIENT));
}

// A climb not ended when the last leg begins goes on along it; the last leg then comes
// down to 1000 ft above the destination at 500 ft/min at the cruise speed.
TEST_F(NavlogProfile, ClimbGoesOnIntoTheLastLegAndDescendsFromATopOfDescent) {
    make_route({{"KAAA", 'A', 0, 500}, {"FIX", 'I', 5, 0}, {"KBBB", 'A', 120, 300}});
    log();
    ASSERT_EQ(idents(), "KAAA FIX **TOC **TOD KBBB ");
    EXPECT_EQ(rt.wpt[1].tas_mark, 'C');
    EXPECT_EQ(rt.wpt[1].alt_mark, 'C');
    EXPECT_NEAR(rt.wpt[0].distance + rt.wpt[1].distance, 8000 / CLIMB_GRADIENT, 0.01);

    const waypoint& tod = rt.wpt[3];
    EXPECT_EQ(std::string(tod.fac, 3), "*TD");
    EXPECT_EQ(std::string(tod.ref_ident, 5), "**TOD");
    EXPECT_TRUE(rt.side[3].flags & SIDE_INSERTED);
    EXPECT_EQ(tod.altitude, 8500);
    // 8500 down to 1300 ft: 14.4 minutes at 150 kt, 36 nm before KBBB.
    EXPECT_NEAR(tod.distance, 7200 / DESCENT_GRADIENT, 0.01);
    EXPECT_EQ(tod.ete, 864);
    EXPECT_NEAR(rt.wpt[4].fuel, 864 / 3600.0 * 200, 1e-3);
    EXPECT_EQ(rt.wpt[3].tas_mark, 'D');
    // Where it begins is on the great circle of the leg.
    EXPECT_NEAR(-tod.lon / double(NM), 120 - 36, 0.01);

    // The descent is flown at the cruise speed and burn: the times and the fuel are those
    // of the leg without it, to the second.
    uint32_t seconds = 0;
    double fuel = 0;
    for (int i = 2; i < rt.count - 1; ++i) {
        seconds += rt.wpt[i].ete;
        fuel += rt.wpt[i + 1].fuel;
    }
    const double cruise_nm = rt.wpt[2].distance + rt.wpt[3].distance;
    EXPECT_NEAR(seconds, cruise_nm * 3600 / 150, 1.0);
    EXPECT_NEAR(fuel, seconds / 3600.0 * 200, 1e-3);

    // Recomputing removes and recreates both points.
    std::string before = idents();
    log();
    EXPECT_EQ(idents(), before);
    route_remove_computed(rt);
    EXPECT_EQ(idents(), "KAAA FIX KBBB ");
}

// The descent begins earlier into a headwind: the groundspeed sets its distance.
TEST_F(NavlogProfile, TopOfDescentFollowsTheGroundspeed) {
    make_route({{"KAAA", 'V', 0, 0}, {"KBBB", 'A', 100, 300}});
    for (int i = 0; i < rt.count; ++i) {
        rt.wpt[i].wind_dir = 90;  // from the east, on the nose
        rt.wpt[i].wind_speed = 30;
    }
    log();
    ASSERT_EQ(idents(), "KAAA **TOD KBBB ");
    EXPECT_FLOAT_EQ(rt.wpt[1].groundspeed, 120.0f);
    EXPECT_NEAR(rt.wpt[1].distance, 7200 / (500.0 * 60 / 120), 0.01);  // 28.8 nm
}

// A last leg shorter than the descent: the descent begins on the leg before, so far
// before its end that the two legs take the descent's time.
TEST_F(NavlogProfile, TopOfDescentOnAnEarlierLeg) {
    fp.operating_altitude = 8500;
    make_route({{"AAA", 'V', 0, 0}, {"BBB", 'V', 60, 0}, {"KCCC", 'A', 80, 300}});
    log();
    ASSERT_EQ(idents(), "AAA **TOD BBB KCCC ");
    // 7200 ft at 500 ft/min take 14.4 minutes, 36 nm at 150 kt: 16 nm before BBB.
    EXPECT_NEAR(rt.wpt[1].distance, 16.0, 0.01);
    EXPECT_NEAR(rt.wpt[0].distance, 44.0, 0.01);
    EXPECT_EQ(rt.wpt[1].altitude, 8500);
    // BBB is passed going down: 16 nm at 200 ft/nm below the cruise altitude.
    EXPECT_EQ(rt.wpt[2].alt_mark, 'C');
    EXPECT_NEAR(rt.wpt[2].altitude, 8500 - 16 * DESCENT_GRADIENT, 1.0);
    // Two tops of descent never: recomputing gives the same points.
    log();
    EXPECT_EQ(idents(), "AAA **TOD BBB KCCC ");
}

struct no_descent_case {
    const char* label;
    std::vector<point> points;
    uint16_t cruise;
    const char* idents;
};

TEST_F(NavlogProfile, WhereThereIsNoTopOfDescent) {
    const no_descent_case cases[] = {
        {"a VOR destination is flown to at cruise",
         {{"AAA", 'V', 0, 0}, {"BBB", 'V', 90, 0}},
         8500,
         "AAA BBB "},
        {"cruise within 1000 ft of the field",
         {{"AAA", 'V', 0, 0}, {"KBBB", 'A', 90, 600}},
         1500,
         "AAA KBBB "},
        {"no cruise altitude", {{"KAAA", 'A', 0, 0}, {"KBBB", 'A', 90, 300}}, 0, "KAAA KBBB "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        fp.operating_altitude = c.cruise;
        make_route(c.points);
        log();
        EXPECT_EQ(idents(), c.idents);
    }
}

// A last leg too short to climb to the cruise altitude and come down again: the top is
// where the climb meets the descent, and the rest of the leg goes down.
TEST_F(NavlogProfile, ShortFlightPeaksBelowTheCruiseAltitude) {
    make_route({{"KAAA", 'A', 0, 500}, {"KBBB", 'A', 30, 300}});
    log();
    ASSERT_EQ(idents(), "KAAA **TOC KBBB ");
    // 500 + 384.6 x = 1300 + 200 (30 - x): x = 11.63 nm, at 4973 ft.
    const double x = (1300 - 500 + DESCENT_GRADIENT * 30) / (CLIMB_GRADIENT + DESCENT_GRADIENT);
    EXPECT_NEAR(rt.wpt[0].distance, x, 0.01);
    EXPECT_NEAR(rt.wpt[1].altitude, 500 + CLIMB_GRADIENT * x, 1.0);
    EXPECT_EQ(rt.wpt[0].tas_mark, 'C');
    EXPECT_EQ(rt.wpt[1].tas_mark, 'D');  // the rest at the cruise speed, going down

    // From a field high enough that the descent line is already above: no climb at all.
    make_route({{"KAAA", 'A', 0, 3000}, {"KBBB", 'A', 5, 300}});
    log();
    EXPECT_EQ(idents(), "KAAA KBBB ");
    EXPECT_EQ(rt.wpt[0].tas_mark, 'D');
}

// A full table has no room for a top of descent: the descent still begins where it
// would, and the point passed going down shows the altitude reached there.
TEST_F(NavlogProfile, FullTableDescendsWithoutTheTopOfDescent) {
    std::vector<point> points;
    for (int k = 0; k + 1 < ROUTE_CAPACITY; ++k) points.push_back({"FIX", 'I', 40.0 * k, 0});
    points.push_back({"KZZZ", 'A', 40.0 * (ROUTE_CAPACITY - 2) + 10, 300});
    make_route(points);
    log();
    ASSERT_EQ(rt.count, ROUTE_CAPACITY);
    const waypoint& last_fix = rt.wpt[ROUTE_CAPACITY - 2];
    EXPECT_EQ(last_fix.alt_mark, 'C');
    EXPECT_NEAR(last_fix.altitude, 1300 + 10 * DESCENT_GRADIENT, 2.0);
    EXPECT_EQ(rt.wpt[ROUTE_CAPACITY - 3].altitude, 8500);
}

// Points on the way do not move the top: the climb meets the descent where it would on
// the direct flight, also when that lies on a leg before the last or the climb has
// already passed a point.
TEST_F(NavlogProfile, PeakBelowTheCruiseAltitudeOnAnEarlierLeg) {
    const double x = (1300 - 500 + DESCENT_GRADIENT * 30) / (CLIMB_GRADIENT + DESCENT_GRADIENT);
    struct peak_case {
        const char* label;
        std::vector<point> points;
        const char* idents;
        int toc;  // index of the top of climb
    };
    const peak_case cases[] = {
        {"a VOR after the top",
         {{"KAAA", 'A', 0, 500}, {"BBB", 'V', 25, 0}, {"KCCC", 'A', 30, 300}},
         "KAAA **TOC BBB KCCC ",
         1},
        {"a fix in the climb and a VOR after the top",
         {{"KAAA", 'A', 0, 500}, {"FIX", 'I', 5, 0}, {"BBB", 'V', 25, 0}, {"KCCC", 'A', 30, 300}},
         "KAAA FIX **TOC BBB KCCC ",
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        make_route(c.points);
        log();
        ASSERT_EQ(idents(), c.idents);
        double along = 0;
        for (int i = 0; i < c.toc; ++i) along += rt.wpt[i].distance;
        EXPECT_NEAR(along, x, 0.01);
        EXPECT_NEAR(rt.wpt[c.toc].altitude, 500 + CLIMB_GRADIENT * x, 1.0);
        EXPECT_EQ(rt.wpt[c.toc].tas_mark, 'D');
        EXPECT_EQ(rt.wpt[c.toc].alt_mark, 'C');
        // BBB lies on the descent line, 5 nm out from 1300 ft.
        EXPECT_EQ(rt.wpt[c.toc + 1].alt_mark, 'C');
        EXPECT_NEAR(rt.wpt[c.toc + 1].altitude, 1300 + 5 * DESCENT_GRADIENT, 2.0);
        EXPECT_EQ(rt.wpt[rt.count - 1].altitude, 300);
    }
}

}  // namespace
