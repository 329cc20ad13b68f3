// The navigation log in a loaded winds-aloft forecast on the sample database: every
// part of a leg flown in the wind at its altitude, the computed points showing theirs,
// the winds chosen again when the altitude or the route changes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "geo/geodesy.h"
#include "planner/commands/winds_command.h"
#include "planner/flight/navlog.h"
#include "planner/flight/winds_bulletin.h"
#include "planner/flight/winds_forecast.h"
#include "tests/common/sample_session.h"

namespace {

// SFO 270/20 at 6000 and 270/40 at 9000 (270/23 at 6500), SBA 260/15 and 260/20
// (260/16 at 6500), 090/10 and 120/08 at 3000.
const char* const BULLETIN =
    "FT  3000    6000    9000\n"
    "SFO 0910 2720+09 2740+03\n"
    "SBA 1208 2615+10 2620+05\n";

class WindsForecastTest : public SampleDatabaseTest {
  protected:
    void SetUp() override {
        SampleDatabaseTest::SetUp();
        operating_altitude = 6500;
        true_airspeed = 118.0f;
        cruise_fuel_burn = 8.4f;
    }
    static void load(const char* text, std::vector<std::string>* unknown = nullptr) {
        winds_bulletin b;
        ASSERT_EQ(winds_bulletin_decode(text, b), WB_OK);
        winds_apply_bulletin(route_table, winds_forecast, b, unknown);
    }
    static void log() { navlog_calculate(route_table, flight_params, aircraft, winds_forecast); }
    static int find(const char* ident) {
        for (int i = 0; i < route_count; ++i)
            if (std::string(route_wpt[i].ident, 5) == ident) return i;
        return -1;
    }
};

// The figures flown: the climb of C172.dat (76.4 kt, 545 ft/min, 0.2 gal/min) from 13
// to 6500 ft, the cruise at 118 kt and 8.4 gal/h, the descent at 500 ft/min to 1126 ft
// over KLAX. Each part's wind is the mean of the nearest station's at both ends, at the
// part's altitude, interpolated on the components: the climb at 3256 ft, the cruise at
// 6500 ft (SFO 270/23, SBA 260/16), the descent at 3813 ft. Taken independently (the
// great circle on the sphere, 293.03 nm, 137.62 true; TOC and TOD placed by iterating
// on the groundspeed until they stand still):
//   climb   14.10 nm at GS 71.15, 11.89 min
//   cruise 258.41 nm at GS 129.07, WCA +7.46, course from the TOC 137.75
//   descent 20.52 nm at GS 114.55, 10.75 min, course from the TOD 139.80
//   total 2:22.76, fuel 22.10 gal; the destination's course 139.8 - 15E = 125 magnetic.
// In the surface wind the whole cruise was flown at GS 110 and WCA -2 (2:44, 25.1 gal).
TEST_F(WindsForecastTest, KsfoKlaxFliesEachPartInTheWindAtItsAltitude) {
    test_common::append_fix("KSFO");
    test_common::append_fix("KLAX");
    load(BULLETIN);
    log();
    ASSERT_EQ(route_count, 4);  // KSFO **TOC **TOD KLAX
    ASSERT_EQ(find("**TOC"), 1);
    ASSERT_EQ(find("**TOD"), 2);
    EXPECT_NEAR(route_wpt[3].eta / 60.0, 142.76, 2.0);
    EXPECT_NEAR(route_side[3].total_fuel, 22.10, 0.3);
    EXPECT_NEAR(route_wpt[1].groundspeed, 129.07, 1.0);
    EXPECT_NEAR(route_side[2].wca, 7.46, 1.0);  // the wind correction of the cruise
    EXPECT_NEAR(route_wpt[0].groundspeed, 71.15, 1.0);
    EXPECT_NEAR(route_wpt[2].groundspeed, 114.55, 1.0);
    const gc_leg back =
        gc_course_distance(route_wpt[3].lat, route_wpt[3].lon, route_wpt[2].lat, route_wpt[2].lon);
    EXPECT_NEAR(add_variation(reciprocal(back.course), route_wpt[3].ref_var), 124.8, 1.0);

    // Each point shows the wind at its altitude: the fields' at 3000 ft (the lowest
    // level), the tops' at 6500 ft.
    const std::pair<int, int> shown[] = {{90, 10}, {270, 23}, {260, 16}, {120, 8}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(route_wpt[i].wind_dir, shown[i].first) << i;
        EXPECT_EQ(route_wpt[i].wind_speed, shown[i].second) << i;
    }

    // At 8500 ft the winds are chosen again: SFO 270/37 at the top of climb.
    operating_altitude = 8500;
    log();
    ASSERT_EQ(find("**TOC"), 1);
    EXPECT_EQ(route_wpt[1].wind_dir, 270);
    EXPECT_EQ(route_wpt[1].wind_speed, 37);
}

// A point added after the forecast was loaded gets its wind too (Paso Robles: SBA
// nearest, 260/16 at 6500 ft); rows of stations the database does not place are named.
TEST_F(WindsForecastTest, NewPointsTakeTheForecastAndUnknownRowsAreNamed) {
    test_common::append_fix("KSFO");
    test_common::append_fix("KLAX");
    std::vector<std::string> unknown;
    load((std::string(BULLETIN) + "XYZ 2710 2720+09 2730+03\n").c_str(), &unknown);
    EXPECT_EQ(unknown, std::vector<std::string>{"XYZ"});
    log();
    route_remove_computed();
    nav_record rec{};
    ASSERT_EQ(ap_find(rec, "PRB  "), AP_FOUND);
    ASSERT_EQ(route_insert_fix(rec, 0), 0);
    log();
    const int prb = find("PRB  ");
    ASSERT_GE(prb, 0);
    EXPECT_EQ(route_wpt[prb].wind_dir, 260);
    EXPECT_EQ(route_wpt[prb].wind_speed, 16);
}

}  // namespace
