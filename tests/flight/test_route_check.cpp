// The route checks: MEA, hemispheric rule and fuel reserve, on small routes along the
// equator (true course 090 eastbound, 270 westbound).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "formats/config.h"
#include "planner/flight/aircraft.h"
#include "planner/flight/navlog.h"
#include "planner/flight/route_check.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"
#include "tests/flight/navlog_fixture.h"

namespace {

using navlog_test::NM;

struct check_case {
    unsigned altitude;
    double course;
    bool ok;
};

TEST(HemisphericRule, VfrAndIfrAltitudes) {
    const check_case cases[] = {
        {5500, 90, true},   {5500, 270, false},   {6500, 270, true},  {6500, 90, false},
        {3500, 0, true},    {4500, 179.9, false}, {4500, 180, true},  {17500, 90, true},
        {18500, 90, false}, {2500, 270, true},  // below the VFR rule's floor
        {5000, 90, true},   {5000, 270, false},   {6000, 270, true},  {6000, 90, false},
        {21000, 45, true},  {22000, 45, false},   {41000, 90, true},  {43000, 270, true},
        {45000, 90, true},  {42000, 270, false},  {47000, 270, true}, {6200, 90, false},
        {6200, 270, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hemispheric_ok(c.altitude, c.course), c.ok) << c.altitude << " at " << c.course;
    EXPECT_TRUE(vfr_altitude(5500));
    EXPECT_FALSE(vfr_altitude(5000));
    EXPECT_FALSE(vfr_altitude(18500));
}

// The check's inputs are the navigation log fixture's: a route table, flight parameters
// (each test sets the altitude), the built-in aircraft (1000 on board) and no forecast.
class RouteCheck : public navlog_test::NavlogFixture {
  protected:
    // Points on the equator at these nm east of 0 (VORs, no variation), MEAs of the legs
    // that end at each (hundreds of feet).
    void make(const std::vector<double>& east, const std::vector<int16_t>& mea) {
        for (size_t k = 0; k < east.size(); ++k) {
            ASSERT_EQ(route_open_slot(rt, rt.count - 1), 0);
            waypoint& w = rt.wpt[k];
            std::memcpy(w.ident, "P    ", 5);
            w.ident[1] = char('0' + k);
            w.fac[0] = 'V';
            w.lon = -int32_t(east[k] * NM);
            w.mea = mea[k];
        }
        for (int i = 0; i + 1 < rt.count; ++i) route_set_leg(rt, i);
        log();
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> t;
        for (const route_warning& w : route_check(rt, fp, ac)) t.push_back(w.text);
        return t;
    }
};

TEST_F(RouteCheck, CruiseBelowTheMea) {
    fp.operating_altitude = 5500;  // right eastbound
    make({0, 40, 80, 120}, {0, 50, 65, 0});
    EXPECT_EQ(texts(),
              std::vector<std::string>{"P1-P2: cruise 5500 ft is below the MEA of 6500 ft"});
    EXPECT_FALSE(route_cell_warning(rt, fp, ac, 21,
                                    0));  // P0-P1: MEA 5000, cruise above
    EXPECT_TRUE(route_cell_warning(rt, fp, ac, 21,
                                   1));                   // the MEA cell of the leg leaving P1
    EXPECT_FALSE(route_cell_warning(rt, fp, ac, 21, 2));  // MEA unknown
    EXPECT_FALSE(route_cell_warning(rt, fp, ac, 21,
                                    3));  // the destination has no leaving leg
}

// A leg split by a top of climb is one leg, with the higher MEA of its pieces.
TEST_F(RouteCheck, LegsRunBetweenRealPoints) {
    fp.operating_altitude = 7500;
    make({0, 100}, {0, 80});
    ASSERT_EQ(rt.count, 2);
    route_open_slot(rt, 0);  // a computed point in the middle of the leg
    std::memcpy(rt.wpt[1].ident, "**TOC", 5);
    std::memcpy(rt.wpt[1].fac, "*TC", 3);
    rt.wpt[1].mea = 40;
    rt.wpt[1].true_course = rt.wpt[0].true_course;
    rt.wpt[1].groundspeed = rt.wpt[0].groundspeed;
    EXPECT_EQ(texts(),
              std::vector<std::string>{"P0-P1: cruise 7500 ft is below the MEA of 8000 ft"});
}

TEST_F(RouteCheck, AltitudeWrongForTheDirection) {
    fp.operating_altitude = 6500;  // VFR westbound, flown east then back west
    make({0, 60, 20}, {0, 0, 0});
    auto t = texts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0], "P0-P1: 6500 ft is wrong for course 090M (VFR: odd thousands + 500)");
    EXPECT_TRUE(route_cell_warning(rt, fp, ac, 2,
                                   0));  // To/From of the leg leaving P0
    EXPECT_FALSE(route_cell_warning(rt, fp, ac, 2,
                                    1));  // P1-P2 is westbound: right
    EXPECT_TRUE(route_cell_warning(rt, fp, ac, 17,
                                   1));  // the altitude P1 is reached at
    EXPECT_TRUE(route_cell_warning(rt, fp, ac, 20, 1));
    EXPECT_FALSE(route_cell_warning(rt, fp, ac, 17, 2));

    // The variation makes the course magnetic: 090 true with 95 degrees west is 185.
    rt.wpt[0].ref_var = 95;
    EXPECT_TRUE(texts().empty());

    fp.operating_altitude = 6200;
    rt.wpt[0].ref_var = 0;
    log();
    t = texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0], "P0-P1: 6200 ft is no cruise altitude (thousands, or + 500 for VFR)");

    // Without a cruise altitude there is nothing to check.
    fp.operating_altitude = 0;
    EXPECT_TRUE(texts().empty());
    EXPECT_FALSE(route_cell_warning(rt, fp, ac, 2, 0));
}

TEST_F(RouteCheck, FuelBeyondTheReserve) {
    fp.operating_altitude = 5500;  // VFR: 30 minutes, 100 of the 1000 on board
    make({0, 300, 600}, {0, 0, 0});
    // 35 run-up, 2 h at 200 per leg: 435 at P1, 835 at P2, within 900.
    EXPECT_NEAR(route_fuel_limit(fp, ac), 900.0, 1e-6);
    EXPECT_TRUE(texts().empty());
    ac.fuel_on_board = 900;  // 800 usable: P2 is beyond it
    auto t = texts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0], "At P2: fuel used 835.0 exceeds 900.0 on board less a 30-minute reserve");
    EXPECT_TRUE(route_cell_warning(rt, fp, ac, 13, 2));
    EXPECT_TRUE(route_cell_warning(rt, fp, ac, 12, 2));
    EXPECT_FALSE(route_cell_warning(rt, fp, ac, 13, 1));

    // IFR: 45 minutes.
    fp.operating_altitude = 5000;
    EXPECT_NEAR(route_fuel_limit(fp, ac), 900 - 150.0, 1e-6);
    // An aircraft without fuel on board is not checked.
    ac.fuel_on_board = 0;
    EXPECT_LT(route_fuel_limit(fp, ac), 0);
    EXPECT_FALSE(route_cell_warning(rt, fp, ac, 13, 2));
}

// The altitude rule judges level cruise only; a cruise that does not clear a field by
// more than 1000 ft is flagged; a leg the aircraft cannot fly comes first. Airports at
// these elevations at both ends, 6500 ft eastbound (wrong: VFR east is odd + 500).
TEST_F(RouteCheck, LevelCruiseFieldsAndUnflyableLegs) {
    const struct {
        const char* what;
        std::vector<double> east;
        int dep_elev, dest_elev;
        int16_t wind_dir, wind_speed;  // at every point; -1 none
        std::vector<std::string> warnings;
    } cases[] = {
        // 12 nm: the climb (384.6 ft/nm) meets the descent well below 6500 ft.
        {"climb and descent only", {0, 12}, 0, 0, -1, -1, {}},
        {"a long leg cruises level",
         {0, 120},
         0,
         0,
         -1,
         -1,
         {"A0-A1: 6500 ft is wrong for course 090M (VFR: odd thousands + 500)"}},
        {"into a high field",
         {0, 200},
         0,
         5500,
         -1,
         -1,
         {"A1: cruise 6500 ft is not above the field elevation of 5500 ft + 1000 ft",
          "A0-A1: 6500 ft is wrong for course 090M (VFR: odd thousands + 500)"}},
        // 050 at 199 kt: stronger than the climb speed across the course.
        {"unflyable first",
         {0, 120},
         0,
         6000,
         50,
         199,
         {"A0-A1: cannot be flown: the wind is too strong for the airspeed",
          "A1: cruise 6500 ft is not above the field elevation of 6000 ft + 1000 ft"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt = route_table_state{};
        fp.operating_altitude = 6500;
        for (size_t k = 0; k < c.east.size(); ++k) {
            ASSERT_EQ(route_open_slot(rt, rt.count - 1), 0);
            waypoint& w = rt.wpt[k];
            std::memcpy(w.ident, "A    ", 5);
            w.ident[1] = char('0' + k);
            w.fac[0] = 'A';
            w.alt_mark = 'H';
            w.altitude = uint16_t(k == 0 ? c.dep_elev : c.dest_elev);
            w.lon = -int32_t(c.east[k] * NM);
            w.wind_dir = c.wind_dir;
            w.wind_speed = c.wind_speed;
        }
        for (int i = 0; i + 1 < rt.count; ++i) route_set_leg(rt, i);
        log();
        EXPECT_EQ(texts(), c.warnings);
    }
}

}  // namespace
