// RNAV waypoint routing on the sample database: waypoints on whole-ten-degree magnetic
// radials within their VOR's reach, on the leg, named by the pass that placed them;
// the waypoint at a VOR the leg passes over; the table limits; and stripping.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "formats/config.h"
#include "geo/geodesy.h"
#include "navdb/navdb.h"
#include "navdb/path.h"
#include "planner/commands/route_update.h"
#include "planner/flight/aircraft.h"
#include "planner/route/display.h"
#include "planner/route/entry.h"
#include "planner/routing/airway.h"
#include "planner/routing/rnav_route.h"
#include "planner/screen/window.h"
#include "planner/shell/main_loop.h"
#include "planner/shell/startup.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/video.h"
#include "tests/common/route_idents.h"
#include "tests/common/sample_session.h"

namespace {

class RnavRouting : public SampleRoutingTest {
  protected:
    RnavRouting() : SampleRoutingTest(false) {}
    // Loads the VOR table and walks the legs at the altitude the route was entered at:
    // the walk's result.
    int16_t run(int32_t capacity = -1) {
        vors_.assign(capacity < 0 ? config_.vor_table_size : capacity, rnav_vor{});
        table_ = rnav_table{vors_.data(), static_cast<int32_t>(vors_.size()), 0};
        loaded_ = rnav_load(table_, route_table);
        if (loaded_ != RNAV_OK) return loaded_;
        route_recompute_legs();
        flight_params_state flight;
        flight.operating_altitude = operating_altitude;
        return rnav_walk_legs(table_, flight, config_, &inserted_);
    }

    config_block config_ = CONFIG_DEFAULTS;
    std::vector<rnav_vor> vors_;
    rnav_table table_;
    int16_t loaded_ = -1;
    int32_t inserted_ = 0;
};

// The VOR a placed waypoint refers to (its identifier's first three characters).
const rnav_vor* reference_of(const std::vector<rnav_vor>& vors, const waypoint& w) {
    for (const rnav_vor& v : vors)
        if (std::memcmp(v.ident, w.ref_ident, 3) == 0 && v.ident[3] == ' ') return &v;
    return nullptr;
}

// Distance (nm) of a point from the great circle through a and b.
double off_track(const waypoint& a, const waypoint& b, int32_t lat, int32_t lon) {
    const gc_leg leg = gc_course_distance(a.lat, a.lon, b.lat, b.lon);
    const gc_leg to = gc_course_distance(a.lat, a.lon, lat, lon);
    const double xt = std::asin(std::sin(to.distance * NM_TO_RAD) *
                                std::sin((to.course - leg.course) * DEG_TO_RAD));
    return std::fabs(xt) * RAD_TO_NM;
}

struct altitude_case {
    uint16_t altitude;
    int first_pass_max;  // highest number of the high pass; -1 when there is none
};

class LongLeg : public RnavRouting, public ::testing::WithParamInterface<altitude_case> {};

TEST_P(LongLeg, WaypointsOnWholeRadialsWithinReach) {
    operating_altitude = GetParam().altitude;
    add("KSFO");
    add("KLAS");
    const waypoint from = route_wpt[0], to = route_wpt[1];
    ASSERT_EQ(run(), RNAV_OK);
    ASSERT_GE(inserted_, 2) << "a 360 nm leg needs waypoints";
    ASSERT_EQ(route_count, 2 + inserted_);
    for (int i = 1; i + 1 < route_count; ++i) {
        const waypoint& w = route_wpt[i];
        SCOPED_TRACE(std::string(w.ident, 5));
        EXPECT_TRUE(route_side[i].flags & SIDE_INSERTED);
        EXPECT_EQ(std::string(w.via, 6), "D->   ");
        // The pass by the tens (00-49 high, 50-99 the other), the row by the last digit
        // (a name the route already has moves on by tens).
        const int n = std::atoi(std::string(w.ident + 3, 2).c_str());
        const bool high_pass = n < 50;
        if (high_pass) {
            EXPECT_LE(n % 10, GetParam().first_pass_max);
        }
        const rnav_param_row& row = rnav_params[n % 10];
        if (std::memcmp(w.ident, "*VR", 3) == 0) {
            // The VOR itself: its own position and type.
            EXPECT_EQ(w.fac[0], 'V');
            continue;
        }
        ASSERT_EQ(std::string(w.ident, 3), "*RN");
        EXPECT_EQ(std::string(w.fac, 3), "R  ");
        const rnav_vor* v = reference_of(vors_, w);
        ASSERT_NE(v, nullptr);
        if (high_pass) {
            EXPECT_TRUE(v->type[2] == 'H' || (v->flags & NAV_FLAG_HIGH_STRUCT));
        }
        // The radial is a whole ten degrees magnetic.
        const double magnetic = add_variation(w.radial, w.ref_var);
        EXPECT_NEAR(std::remainder(magnetic, 10.0), 0.0, 1e-3) << magnetic;
        // Within the VOR's reach by the row that placed it, and where the radial says.
        const double reach = service_range(row.max_2vr, v->type, operating_altitude);
        EXPECT_LE(w.ref_dist, std::min(row.max_rho, reach) + 1e-3);
        const gc_leg from_vor = gc_course_distance(v->lat, v->lon, w.lat, w.lon);
        EXPECT_NEAR(from_vor.distance, w.ref_dist, 0.05);
        // On the leg (the crossing is found on a flat triangle: close, not exact).
        EXPECT_LT(off_track(from, to, w.lat, w.lon), 1.5);
        // No farther on than the row allows from the point before.
        const double factor = operating_altitude < 18000 ? 1.0 : RNAV_HIGH_LEG_FACTOR;
        EXPECT_LE(route_wpt[i - 1].distance, row.max_leg * factor + 1.5);
    }
}

INSTANTIATE_TEST_SUITE_P(Altitudes, LongLeg,
                         ::testing::Values(altitude_case{9000, -1}, altitude_case{16000, 5},
                                           altitude_case{24000, 5}),
                         [](const auto& test_info) {
                             return std::to_string(test_info.param.altitude);
                         });

TEST_F(RnavRouting, LegOverAVorGetsTheVorItself) {
    // A meridian leg passing 79 nm from its start over Beatty.
    char key[IDENT_LEN];
    field_set(key, "BTY");
    nav_record bty{};
    ASSERT_EQ(ap_find(bty, key), AP_FOUND);
    operating_altitude = 12000;
    const geo_point south = gc_project(bty.lat, bty.lon, 180.0, 79.0);
    const geo_point north = gc_project(bty.lat, bty.lon, 0.0, 200.0);
    ASSERT_EQ(insert_lat_lon(-1, south.lat, south.lon), 0);
    ASSERT_EQ(insert_lat_lon(0, north.lat, north.lon), 0);
    ASSERT_EQ(run(), RNAV_OK);
    ASSERT_GE(route_count, 3);
    const waypoint& w = route_wpt[1];
    EXPECT_EQ(std::string(w.ident, 5), "*VR52");
    EXPECT_EQ(std::string(w.ref_ident, 5), std::string(bty.ident, 5));
    EXPECT_EQ(w.lat, bty.lat);
    EXPECT_EQ(w.lon, bty.lon);
    EXPECT_EQ(std::memcmp(w.fac, bty.fac, 3), 0);
    EXPECT_DOUBLE_EQ(w.range, service_range(0, bty.fac, 12000));

    // "Update route" refreshes the point from its VOR: no failed look-up waits for a
    // key (an empty key script would throw), and the point stays Beatty's.
    key_script_reset();
    EXPECT_NO_THROW(command_run(cmd_update_route));
    const waypoint& after = route_wpt[1];
    EXPECT_EQ(std::string(after.ident, 5), "*VR52");
    EXPECT_EQ(std::string(after.ref_ident, 5), std::string(bty.ident, 5));
    EXPECT_EQ(std::string(after.name, 20), std::string(bty.name, 20));
    EXPECT_EQ(after.lat, bty.lat);
    EXPECT_EQ(after.lon, bty.lon);
}

TEST_F(RnavRouting, ShortLegsStayAsTheyAre) {
    // Shorter than "Force wpt distance", and two VORs whose reach covers the leg.
    for (const char* id : {"KSFO", "KOAK", "SFO", "OAK", "SJC", "KLAS"}) add(id);
    config_.force_wpt_distance = 400;
    ASSERT_EQ(run(), RNAV_OK);
    EXPECT_EQ(inserted_, 0);
    EXPECT_EQ(route_count, 6);
}

TEST_F(RnavRouting, NamesAreUniqueWithinTheRoute) {
    // Two long legs whose waypoints come from the same rows: each name once.
    operating_altitude = 9000;
    for (const char* id : {"ACV", "BLH", "KSFO"}) add(id);
    ASSERT_EQ(run(), RNAV_OK);
    ASSERT_GE(inserted_, 4);
    std::vector<std::string> names = test_common::route_idents();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end())
        << ::testing::PrintToString(test_common::route_idents());
    for (int i = 1; i + 1 < route_count; ++i) {
        if (route_wpt[i].ident[0] != '*') continue;
        const int n = std::atoi(std::string(route_wpt[i].ident + 3, 2).c_str());
        EXPECT_GE(n, 50) << "below 14,500 ft every waypoint is of the low pass";
    }
}

TEST_F(RnavRouting, TableLimitsChangeNothing) {
    add("KSFO");
    add("KLAS");
    EXPECT_EQ(run(0), RNAV_NO_TABLE);
    EXPECT_EQ(run(3), RNAV_TABLE_FULL);
    EXPECT_EQ(table_.count, 0);
    EXPECT_EQ(route_count, 2);
}

TEST_F(RnavRouting, StripRemovesThePlacedWaypoints) {
    add("KSFO");
    add("KLAS");
    ASSERT_EQ(run(), RNAV_OK);
    ASSERT_GT(route_count, 2);
    awy_strip_inserted_points();
    EXPECT_EQ(test_common::route_idents(), (std::vector<std::string>{"KSFO", "KLAS"}));
}

TEST_F(RnavRouting, FullRouteStopsTheWalkWithWholeEntries) {
    add("KSFO");
    add("KLAS");
    while (route_count < ROUTE_CAPACITY - 1) add("KLAS");
    ASSERT_EQ(run(), RNAV_ROUTE_FULL);
    EXPECT_EQ(route_count, ROUTE_CAPACITY);
    EXPECT_EQ(std::string(route_wpt[1].ident, 3), "*RN");
}

}  // namespace
