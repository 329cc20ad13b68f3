// Single cells of the column types on a small hand-made route: blanks for the first,
// last and computed points, the number forms and their limits, and the leg headings.
#include <cmath>
#include <string>

#include "display_fixture.h"

namespace {

constexpr int32_t DEG = 3600000;

std::string format(route_column_type type, int a) {
    char out[ROUTE_CELL_MAX + 1];
    route_columns[type].format(out, a);
    return out;
}

// Three points on the equator, one degree apart eastwards, and a computed point after
// the first.
void small_route() {
    route_reset();
    for (int k = 0; k < 4; ++k) ASSERT_EQ(route_open_slot(route_count - 1), 0);
    const char* idents[] = {"AAA  ", "**TOC", "BBB  ", "CCC  "};
    const char* facs[] = {"V  ", "*TC", "I  ", "A  "};
    const int32_t lons[] = {0, -DEG / 2, -DEG, -2 * DEG};
    for (int i = 0; i < 4; ++i) {
        waypoint& w = route_wpt[i];
        std::memcpy(w.ident, idents[i], 5);
        std::memcpy(w.fac, facs[i], 3);
        w.lon = lons[i];
        w.freq = 11290;
        w.range = 40.0;
        w.ref_var = -10;
    }
    for (int i = 0; i < 3; ++i) route_set_leg(i);
}

TEST_F(DisplayTest, CellsOfComputedFirstAndLastPoints) {
    small_route();
    struct {
        route_column_type type;
        int a;
        const char* text;
    } cases[] = {
        {COL_FREQ, 1, "      "},                             // Freq of a computed point
        {COL_FREQ, 2, "112.90"},     {COL_VAR, 1, "   "},    // Var
        {COL_VAR, 2, "10E"},         {COL_RANGE, 1, "   "},  // Rng
        {COL_RANGE, 2, " 40"},       {COL_NAME, 1, "*** TOP OF CLIMB ***"},  // Name
        {COL_TC, 1, "   "},          {COL_TH, 1, "   "},
        {COL_WC, 1, "   "},          {COL_MH, 1, "   "},  // headings
        {COL_TC, 0, "   "},          {COL_TH, 0, "   "},
        {COL_WC, 0, "   "},          {COL_MH, 0, "   "},
        {COL_TO_FROM, 0, "    080"},  // To/From: nothing arrives at the first point
        {COL_TO_FROM, 1, "       "}, {COL_TO_FROM, 3, "080    "},  // nothing leaves the last
        {COL_TO_FROM, 2, "080/080"}, {COL_ROUTE, 3, "      "},     // Route of the last point
        {COL_MEA, 3, "   "},                                       // MEA of the last point
        {COL_MEA, 2, "UNK"},         {COL_DIST, 0, "    "},
        {COL_ETE, 0, "    "},        {COL_ETA, 0, "    "},
        {COL_GS, 0, "   "},          {COL_FUEL, 0, "    "},
        {COL_FAC, 1, "*TC"},         {COL_CLASS, 2, "I"},
    };
    for (const auto& c : cases) EXPECT_EQ(format(c.type, c.a), c.text) << c.type << "/" << c.a;
}

// Two points of one latitude, 60N 150W to 60N 160W with 14E and 10E: the great circle
// leaves at 274.33 true and arrives at 265.67 (atan2 on the sphere), so the first
// point's course out is 260 magnetic and the last point's course in is 256, not the
// 270 of the parallel at both.
TEST_F(DisplayTest, CoursesBetweenPointsOfOneLatitude) {
    route_reset();
    for (int k = 0; k < 2; ++k) {
        ASSERT_EQ(route_open_slot(route_count - 1), 0);
        waypoint& w = route_wpt[k];
        std::memcpy(w.ident, k == 0 ? "AAA  " : "BBB  ", 5);
        w.fac[0] = 'W';
        w.lat = 60 * DEG;
        w.lon = (150 + 10 * k) * DEG;
        w.ref_var = int8_t(k == 0 ? -14 : -10);
    }
    route_set_leg(0);
    EXPECT_EQ(format(COL_TO_FROM, 0), "    260");
    EXPECT_EQ(format(COL_TO_FROM, 1), "256    ");
}

TEST_F(DisplayTest, NumberFormsAndTheirLimits) {
    small_route();
    waypoint& b = route_wpt[2];
    struct {
        void (*set)(waypoint& w, side_entry& s);
        route_column_type type;
        const char* text;
    } cases[] = {
        {[](waypoint& w, side_entry&) { w.mea = 45; }, COL_MEA, "045"},  // MEA of leg 2->3
        {[](waypoint& w, side_entry&) { w.mea = -5; }, COL_MEA, "***"},
        {[](waypoint& w, side_entry&) { w.ref_dist = 0.0f; }, COL_RNAV, "REF          "},
        {[](waypoint& w, side_entry&) { w.ref_dist = 12.34f; }, COL_RNAV, "REF 80.0/12.3"},
        {[](waypoint& w, side_entry&) { w.ref_dist = 99.94f; }, COL_RNAV, "REF 80.0/99.9"},
        // 99.97 nm would read "100.0" in the one-decimal form: it takes the other.
        {[](waypoint& w, side_entry&) { w.ref_dist = 99.97f; }, COL_RNAV, "REF 80.0/100 "},
        {[](waypoint& w, side_entry&) { w.ref_dist = 150.0f; }, COL_RNAV, "REF 80.0/150 "},
        {[](waypoint& w, side_entry&) { w.eta = 3569; }, COL_ETA, "0:59"},
        {[](waypoint& w, side_entry&) { w.eta = NAVLOG_NO_TIME; }, COL_ETA, "----"},
        // From ten hours on (9:59:30 rounds to 10:00) hours and minutes without the colon.
        {[](waypoint& w, side_entry&) { w.eta = 35970; }, COL_ETA, "1000"},
        {[](waypoint& w, side_entry&) { w.eta = 36000; }, COL_ETA, "1000"},
        {[](waypoint& w, side_entry&) { w.eta = 65534; }, COL_ETA, "1812"},
        {[](waypoint& w, side_entry&) { w.fuel = 12.34f; }, COL_FUEL, "12.3"},
        {[](waypoint& w, side_entry&) { w.fuel = 123.4f; }, COL_FUEL, " 123"},
        {[](waypoint& w, side_entry&) { w.fuel = 123456.0f; }, COL_FUEL, "****"},
        {[](waypoint&, side_entry& s) { s.total_fuel = 123.44f; }, COL_TOTAL_FUEL, "123.4"},
        {[](waypoint&, side_entry& s) { s.total_fuel = 1234.6f; }, COL_TOTAL_FUEL, " 1235"},
        {[](waypoint& w, side_entry&) { w.wind_dir = 275, w.wind_speed = 125; }, COL_WIND, "7825"},
        {[](waypoint& w, side_entry&) { w.altitude = 6500, w.alt_mark = 'D'; }, COL_ALT, "D 6500"},
        {[](waypoint& w, side_entry&) { w.altitude = 6450, w.alt_mark = 'C'; }, COL_FLIGHT_LEVEL,
         "C065"},
        {[](waypoint& w, side_entry&) { w.lat = 145800000, w.lon = -264600000; }, COL_LAT_LON_SHORT,
         "N4030/E07330"},
        {[](waypoint& w, side_entry&) { w.lat = 145800000, w.lon = 264600000; }, COL_LAT_LON,
         "N40 30 00.0 W073 30 00.0"},
        // Control characters of a damaged route file would move the window's cursor.
        {[](waypoint& w, side_entry&) { std::memcpy(w.name, "A\nB\bC\0D", 7); }, COL_NAME,
         "A B C D             "},
    };
    aircraft.fuel_display_flag = 0;
    for (const auto& c : cases) {
        small_route();
        std::memcpy(b.ref_ident, "REF  ", 5);
        b.radial = 90.0f;
        c.set(c.type == COL_MEA ? route_wpt[3] : b, route_side[2]);
        EXPECT_EQ(format(c.type, 2), c.text) << "type " << c.type;
    }
    // Whole units when the aircraft says so.
    aircraft.fuel_display_flag = 1;
    b.fuel = 1234.4f;
    EXPECT_EQ(format(COL_FUEL, 2), "1234");
    route_side[2].total_fuel = 35.0f;
    EXPECT_EQ(format(COL_TOTAL_FUEL, 2), "   35");
}

TEST_F(DisplayTest, LegHeadingsTakeTheLegFromTheLastRealPoint) {
    small_route();
    // Move the top of climb off the line: the heading at BBB still comes from AAA.
    route_wpt[1].lat = DEG / 4;
    route_side[2].wca = 5.0f;
    leg_headings(2);
    EXPECT_NEAR(route_side[2].mean_course, 90.0, 1e-6);
    EXPECT_NEAR(route_side[2].true_heading, 95.0, 1e-6);
    EXPECT_NEAR(route_side[2].mag_heading, 85.0, 1e-6);  // 10 degrees east

    // Due north along a meridian: a left correction wraps the heading below 360.
    route_wpt[0].ref_var = route_wpt[2].ref_var = 0;
    route_wpt[0].lon = route_wpt[2].lon = 0;
    route_wpt[2].lat = 10 * DEG;
    route_side[2].wca = 10.0f;
    leg_headings(2);
    EXPECT_NEAR(route_side[2].mean_course, 0.0, 1e-6);
    EXPECT_NEAR(route_side[2].true_heading, 10.0, 1e-6);
    route_side[2].wca = -10.0f;
    leg_headings(2);
    EXPECT_NEAR(route_side[2].true_heading, 350.0, 1e-6);
    EXPECT_EQ(format(COL_TH, 2), "350");
    EXPECT_EQ(format(COL_WC, 2), "-10");
}

TEST_F(DisplayTest, DestinationRnavFromTheReferenceVor) {
    build_route();
    // MZB to KSAN, 3.4 nm; LAX to KSAN is 95 nm; farther than 200 nm shows blank.
    struct {
        const char* ref;
        const char* text;
    } cases[] = {{"MZB  ", "133.3/ 3.4"},
                 {"LAX  ", "123.8/95.2"},
                 {"SFO  ", "          "},
                 {"     ", "          "},
                 {"NONE ", "          "}};
    for (const auto& c : cases) {
        std::memcpy(route_wpt[5].ref_ident, c.ref, 5);
        EXPECT_EQ(format(COL_DEST_RNAV, 5), c.text) << c.ref;
    }
    EXPECT_EQ(format(COL_DEST_RNAV, route_count - 1), "          ");
}

}  // namespace
