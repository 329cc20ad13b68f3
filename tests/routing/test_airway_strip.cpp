// Stripping fixes out of a route: the rules of Alt-Y as a table over a three-point
// route built by hand, and "Strip route".
#include <cmath>

#include "geo/geodesy.h"
#include "planner/commands/airway_edit.h"
#include "planner/shell/main_loop.h"
#include "test_airway_fixture.h"

namespace {

constexpr int32_t NM = 60000;  // internal units per nm of latitude
constexpr int32_t BASE_LAT = 37 * 3600000;
constexpr int32_t BASE_LON = 122 * 3600000;

// Appends a hand-made point `north` nm up the 122W meridian, `east` nm off it.
void put(const char* ident, const char* fac, double north, double east, bool inserted,
         const char* via, int16_t mea) {
    ASSERT_EQ(route_open_slot(route_count - 1), 0);
    waypoint& w = route_wpt[route_count - 1];
    field_set(w.ident, ident);
    field_set(w.fac, fac);
    field_set(w.via, via);
    w.mea = mea;
    w.lat = BASE_LAT + static_cast<int32_t>(std::lround(north * NM));
    const double cos_lat = std::cos((37.0 + north / 60.0) * M_PI / 180.0);
    w.lon = BASE_LON - static_cast<int32_t>(std::lround(east * NM / cos_lat));
    w.altitude = 8000;
    route_side[route_count - 1].rec_ptr = -1;
    if (inserted) route_side[route_count - 1].flags |= SIDE_INSERTED;
}

bool on_route(const char* ident) {
    for (int i = 0; i < route_count; ++i)
        if (std::memcmp(route_wpt[i].ident, ident, std::strlen(ident)) == 0) return true;
    return false;
}

struct strip_case {
    const char* what;
    const char* fac;
    bool inserted;
    const char* via;
    double east;      // nm the middle point lies off the straight line
    int16_t mea_in;   // MEA of the leg into the middle point
    int16_t mea_out;  // MEA of the leg out of it
    bool use_mea;     // "Use MEA in strip"
    bool boundaries;  // "Strip boundaries"
    bool removed;
};

// The straight line runs 60 nm north; 0.1 nm off the line turns the track by about
// 0.4 degrees at the middle point, 0.5 nm by about 1.9 degrees.
const strip_case cases[] = {
    {"inserted X, straight", "X", true, "V25", 0.0, 50, 50, true, false, true},
    {"inserted X, turning, MEA changes", "X", true, "V25", 0.5, 50, 60, true, false, true},
    {"inserted B, boundaries kept", "B", true, "V25", 0.0, 50, 50, true, false, false},
    {"inserted B, boundaries stripped", "B", true, "V25", 0.0, 50, 50, true, true, true},
    {"inserted W, straight", "W", true, "V25", 0.0, 50, 50, true, false, true},
    {"inserted I, slight bend", "I", true, "V25", 0.1, 50, 50, true, false, true},
    {"inserted I, bend of two degrees", "I", true, "V25", 0.5, 50, 50, true, false, false},
    {"inserted W, bend of two degrees", "W", true, "V25", -0.5, 50, 50, true, false, false},
    {"inserted W, MEA changes", "W", true, "V25", 0.0, 50, 60, true, false, false},
    {"inserted W, MEA changes, MEA not used", "W", true, "V25", 0.0, 50, 60, false, false, true},
    {"inserted V", "VTH", true, "V25", 0.0, 50, 50, true, false, false},
    {"inserted N", "N", true, "V25", 0.0, 50, 50, true, false, false},
    {"inserted A", "A", true, "V25", 0.0, 50, 50, true, false, false},
    {"inserted P", "P", true, "V25", 0.0, 50, 50, true, false, false},
    {"entered W", "W", false, "V25", 0.0, 50, 50, true, false, false},
    {"inserted X reached direct", "X", true, "D->", 0.0, 50, 50, true, false, false},
};

TEST_F(AirwayTest, StripRedundantRules) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        route_reset();
        use_mea_in_strip = c.use_mea;
        strip_boundaries = c.boundaries;
        put("BEGIN", "VTH", 0, 0, false, "D->", 0);
        put("MIDL", c.fac, 30, c.east, c.inserted, c.via, c.mea_in);
        put("END", "VTH", 60, 0, false, "V25", c.mea_out);
        route_recompute_legs();
        command_run(cmd_strip_redundant);
        EXPECT_EQ(!on_route("MIDL"), c.removed);
        EXPECT_TRUE(on_route("BEGIN"));
        EXPECT_TRUE(on_route("END"));
        for (int i = 0; i < route_count; ++i) EXPECT_EQ(route_side[i].flags & SIDE_STRIP, 0);
    }
}

TEST_F(AirwayTest, StripRedundantNeverTouchesTheEnds) {
    put("BEGIN", "X", 0, 0, true, "V25", 0);
    put("MIDL", "X", 30, 0, true, "V25", 50);
    put("END", "X", 60, 0, true, "V25", 50);
    route_recompute_legs();
    command_run(cmd_strip_redundant);
    EXPECT_EQ(idents(), (std::vector<std::string>{"BEGIN*", "END*"}));
}

// V25 from SFO to Paso Robles: the VORs stay, SANTY stays where the airway turns from
// 158 to 130 degrees; the intersections on straight stretches of one MEA go.
TEST_F(AirwayTest, StripRedundantOnAnExpandedAirway) {
    add("SFO");
    add("PRB", "V25");
    ASSERT_EQ(awy_expand(0), AWY_EXPANDED);
    route_recompute_legs();
    command_run(cmd_strip_redundant);
    EXPECT_EQ(idents(), (std::vector<std::string>{"SFO", "OSI*", "SANTY*", "SNS*", "PRB"}));
    for (int i = 1; i < route_count; ++i)  // the top of climb too: it lies on the airway
        EXPECT_EQ(via(i), "V25   ") << i;
}

TEST_F(AirwayTest, StripRouteRemovesInsertedEntriesOnly) {
    add("SFO");
    add("PRB", "V25");
    add("KSBP");
    // Nothing inserted: nothing changes.
    command_run(cmd_strip_route);
    EXPECT_EQ(idents(), (std::vector<std::string>{"SFO", "PRB", "KSBP"}));

    ASSERT_EQ(awy_expand(0), AWY_EXPANDED);
    ASSERT_GT(route_count, 3);
    command_run(cmd_strip_route);
    EXPECT_EQ(idents(), (std::vector<std::string>{"SFO", "PRB", "KSBP"}));
    EXPECT_EQ(via(1), "V25   ");  // the leg keeps its airway
    EXPECT_EQ(route_wpt[0].distance, gc_course_distance(route_wpt[0].lat, route_wpt[0].lon,
                                                        route_wpt[1].lat, route_wpt[1].lon)
                                         .distance);
    EXPECT_GE(route_cursor, 0);
    EXPECT_LT(route_cursor, route_count);
}

// A chain of two airways stripped to one leg: the leg becomes direct and carries the
// highest MEA of every segment it replaces, not only of the last airway's; the pilot's
// next leg keeps its own.
TEST_F(AirwayTest, StrippedChainOfTwoAirwaysKeepsItsHighestMea) {
    put("AAA", "VTH", 0, 0, false, "D->", 0);
    put("XONE", "I  ", 20, 0, true, "V25", 60);
    put("XTWO", "I  ", 40, 0, true, "V137", 50);
    put("BBB", "VTH", 60, 0, false, "V137", 30);
    put("CCC", "VTH", 80, 0, false, "D->", 0);
    command_run(cmd_strip_route);
    EXPECT_EQ(idents(), (std::vector<std::string>{"AAA", "BBB", "CCC"}));
    EXPECT_EQ(via(1), "D->   ");
    EXPECT_EQ(route_wpt[1].mea, 60);
    EXPECT_EQ(route_wpt[2].mea, 0);
}

}  // namespace
