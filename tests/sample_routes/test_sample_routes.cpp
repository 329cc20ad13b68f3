// Routes a pilot flew on the sample database with the sample aircraft (the C172 at
// 6500 ft, 118 kt, 8.4 gal/h), figures checked against an independent computation.
#include <cmath>
#include <string>

#include "geo/geodesy.h"
#include "geo/magvar.h"
#include "planner/flight/route_check.h"
#include "planner/route/display.h"
#include "planner/route/entry.h"
#include "planner/routing/airway.h"
#include "tests/sample_routes/sample_route_fixture.h"

namespace sample_routes {
namespace {

// Over Watsonville to Salinas: the airport on the way does not end the climb, which
// ends 15 nm out of San Carlos, and the descent to Salinas begins before Watsonville;
// 34 minutes and 6.9 gallons.
TEST_F(SampleRoute, AirportOnTheWayIsFlownOver) {
    fly({"KSQL", "KWVI", "KSNS"});
    EXPECT_EQ(ident(1), "**TOC");
    EXPECT_EQ(ident(2), "**TOD");
    EXPECT_EQ(ident(3), "KWVI ");
    EXPECT_NEAR(route_wpt[0].distance, 15.2, 0.1);  // 6495 ft at 430 ft/nm
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(route_wpt[i].tas_mark, 'D') << i;  // cruise speed from the top of climb on
    EXPECT_NEAR(total_time(), 34 * 60, 60);
    EXPECT_NEAR(total_fuel(), 6.9, 0.05);
}

// Palo Alto, San Jose, Salinas: the climb is not over at San Jose and goes on along the
// last leg, which then comes down to Salinas from a top of descent.
TEST_F(SampleRoute, ClimbGoesOnIntoTheLastLeg) {
    fly({"KPAO", "SJC", "KSNS"});
    ASSERT_EQ(route_count, 5);
    EXPECT_EQ(ident(1), "SJC  ");
    EXPECT_EQ(route_wpt[1].alt_mark, 'C');
    EXPECT_EQ(route_wpt[1].tas_mark, 'C');
    EXPECT_EQ(ident(2), "**TOC");
    EXPECT_EQ(ident(3), "**TOD");
    // 6500 ft down to 1085 ft (Salinas is at 85 ft) at 500 ft/min and 118 kt: 21.3 nm.
    EXPECT_NEAR(route_wpt[3].distance, 5415.0 / 500 * 118 / 60, 0.05);
}

// San Francisco to Los Angeles over Paso Robles: one climb out of San Francisco, the
// airport on the way flown over, one descent into Los Angeles.
TEST_F(SampleRoute, OneClimbAndOneDescentOverAnotherAirport) {
    fly({"KSFO", "KPRB", "KLAX"});
    std::string path;
    for (int i = 0; i < route_count; ++i) path += ident(i) + "|";
    EXPECT_EQ(path, "KSFO |**TOC|KPRB |**TOD|KLAX |");
    // The descent leaves the times and fuel of cruise flight: the whole trip is the climb
    // and then every nm at 118 kt.
    double cruise_nm = 0;
    for (int i = 1; i < route_count - 1; ++i) cruise_nm += route_wpt[i].distance;
    EXPECT_NEAR(total_time(), route_wpt[0].ete + cruise_nm * 3600 / 118, 3);
}

// Oakland V6 Sacramento, stripped again with F7: the leg that takes the place of the
// airway's segments keeps their highest MEA, not that of the last one.
TEST_F(SampleRoute, StrippedLegKeepsTheHighestMea) {
    setenv("AIRWAY_FILES", ZELM_SAMPLE_DB "/", 1);
    awy_open();
    for (const char* id : {"KOAK ", "OAK  ", "SAC  ", "KSAC "}) {
        nav_record rec;
        ASSERT_EQ(ap_find(rec, id), AP_FOUND) << id;
        ASSERT_EQ(route_insert_fix(rec, route_count - 1), 0) << id;
    }
    std::memcpy(route_wpt[2].via, "V6    ", 6);
    ASSERT_EQ(awy_expand(1), AWY_EXPANDED);
    route_recompute_legs();
    const int sac = find("SAC  ");
    ASSERT_GT(sac, 2);  // fixes of V6 between OAK and SAC
    int16_t highest = 0;
    for (int i = 2; i <= sac; ++i) highest = std::max(highest, route_wpt[i].mea);
    EXPECT_GT(highest, route_wpt[sac].mea);  // the last segment is not the highest
    awy_strip_inserted_points();
    navlog_calculate(route_table, flight_params, aircraft, winds_forecast);
    // Only the log's own points remain between OAK and SAC.
    const int stripped = find("SAC  ");
    for (int i = find("OAK  ") + 1; i < stripped; ++i)
        EXPECT_TRUE(wpt_is_computed(route_wpt[i])) << ident(i);
    EXPECT_EQ(route_wpt[stripped].mea, highest);
    EXPECT_EQ(std::string(route_wpt[stripped].via, 6), "V6    ");
    awy_reset();
    unsetenv("AIRWAY_FILES");
}

// A point beyond every reference VOR takes the magnetic model's variation: about 13
// degrees east off the coast, so the heading from San Francisco to it is about 221,
// not the 235 of no variation.
TEST_F(SampleRoute, PointBeyondEveryVorTakesTheModelsVariation) {
    fly({"KSFO"});
    ASSERT_EQ(insert_lat_lon(0, 35 * 3600000, 127 * 3600000), 0);
    fly({"KSBA"});
    const waypoint& p = route_wpt[find("-LTLN")];
    EXPECT_EQ(std::string(p.ref_ident, 5), "     ");  // no VOR within 100 nm
    EXPECT_LE(p.ref_var, -12);
    EXPECT_GE(p.ref_var, -15);
    const int point = find("-LTLN");
    leg_headings(point);
    EXPECT_NEAR(route_side[point].mag_heading, 221, 2.0);
}

// A round trip has no direct distance, but its legs still add up in the status line.
TEST_F(SampleRoute, RoundTripHasADistance) {
    fly({"KPAO", "SJC", "OSI", "KPAO"});
    double legs = 0;
    for (int i = 0; i + 1 < route_count; ++i) legs += route_wpt[i].distance;
    EXPECT_GT(legs, 30.0);
    const waypoint& a = route_wpt[0];
    const waypoint& b = route_wpt[route_count - 1];
    EXPECT_EQ(gc_course_distance(a.lat, a.lon, b.lat, b.lon).distance, 0.0);
}

// The top of descent lies on the great circle: the destination's course is the great
// circle's final course at Reno, 342.11 true (atan2 on the sphere from the record
// positions), with Reno's 16E: 326 magnetic.
TEST_F(SampleRoute, KsanKrnoArrivesOnTheGreatCircle) {
    fly({"KSAN", "KRNO"});
    ASSERT_EQ(route_count, 4);
    ASSERT_EQ(ident(2), "**TOD");
    const waypoint& dest = route_wpt[3];
    const gc_leg back = gc_course_distance(dest.lat, dest.lon, route_wpt[2].lat, route_wpt[2].lon);
    EXPECT_NEAR(reciprocal(back.course), 342.11, 0.05);
    EXPECT_EQ(std::lround(add_variation(reciprocal(back.course), dest.ref_var)), 326);
}

// VARIATION=model: magnetic directions from the World Magnetic Model for the day.
// San Carlos to Nut Tree is 358 magnetic with the published 17E, wrong for 5500 ft
// (VFR westbound is even + 500), and 002 with the model's 12-13E: right.
TEST_F(SampleRoute, ModelVariationForCoursesHeadingsAndTheAltitudeRule) {
    operating_altitude = 5500;
    fly({"KSQL", "KVCB"});
    auto hemispheric = [] {
        int n = 0;
        for (const route_warning& w : route_check(route_table, flight_params, aircraft))
            n += w.kind == WARN_HEMISPHERIC;
        return n;
    };
    EXPECT_EQ(hemispheric(), 1);

    // 2027.0; NOAA's WMM2025 gives San Francisco 12.9E then.
    flight_params.model_variation_year = 2027.0;
    navlog_calculate(route_table, flight_params, aircraft, winds_forecast);
    EXPECT_EQ(hemispheric(), 0);

    route_reset();
    fly({"KSFO", "KLAX"});
    EXPECT_NEAR(wmm_declination(37.619, -122.375, 2027.0), 12.9, 0.3);
    for (int a = 1; a < route_count; ++a) {
        leg_headings(a);
        const waypoint& w = route_wpt[a];
        const double declination = wmm_declination(w.lat / 3600000.0, -w.lon / 3600000.0, 2027.0);
        const double expected = norm360(route_side[a].true_heading - declination);
        EXPECT_NEAR(std::fabs(norm360(route_side[a].mag_heading - expected + 180.0) - 180.0), 0.0,
                    1.0)
            << a;
    }
}

}  // namespace
}  // namespace sample_routes
