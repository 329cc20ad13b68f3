// The VOR router's rules on a small database written by the test, one scene per region
// so that no search box reaches another: adjacent ends, a VOR start without airways,
// the high-altitude rule, the search box cutting an airway, MEAs by direction, equal
// costs, full tables and Ctrl-C.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "geo/geodesy.h"
#include "platform/break.h"
#include "platform/memory.h"
#include "tests/common/airway_builder.h"
#include "tests/common/small_database.h"
#include "tests/common/temp_dir.h"
#include "tests/routing/vor_routing_fixture.h"

namespace {

constexpr int32_t DEG = COORD_PER_DEGREE;

nav_record fix(const char* ident, const char* fac, geo_point p) {
    nav_record r = nav_record_blank();
    field_set(r.ident, ident);
    std::memcpy(r.fac, fac, 3);
    field_set(r.name, std::string(ident) + " TEST");
    r.lat = p.lat;
    r.lon = p.lon;
    return r;
}

geo_point at(double lat_deg, double lon_deg) {
    return {int32_t(lat_deg * DEG), int32_t(lon_deg * DEG)};
}
geo_point from(geo_point p, double course, double nm) {
    return gc_project(p.lat, p.lon, course, nm);
}

class VorCases : public VorRouting {
  protected:
    void SetUp() override {
        planner_reset();
        operating_altitude = 9000;
        const geo_point s1 = at(40, 80), s2 = at(40, 90), s3 = at(40, 100), s4 = at(40, 110),
                        s5 = at(40, 120);
        navs_ = {
            // Equal costs: two airways of the same length from S1 to D1.
            fix("S1", "VDL", s1),
            fix("D1", "VDL", from(s1, 90, 20)),
            // Adjacent ends joined by one airway segment.
            fix("A2", "VDL", s2),
            fix("B2", "VDL", from(s2, 90, 30)),
            // The high-altitude rule: a low VOR on the straight way, a high one aside.
            fix("S3", "VDH", s3),
            fix("LLL", "VDL", from(s3, 90, 120)),
            fix("HHH", "VDH", from(from(s3, 90, 125), 0, 30)),
            fix("D3", "A  ", from(s3, 90, 150)),
            // The search box cuts an airway that leaves it.
            fix("S4", "VDL", s4),
            fix("D4", "VDL", from(s4, 90, 40)),
            // A VOR start on no airway.
            fix("C5", "VDL", s5),
            fix("D5", "VDL", from(s5, 90, 100)),
        };
        ints_ = {
            fix("P1", "W  ", from(s1, 45, 14)),
            fix("P2", "W  ", from(s1, 135, 14)),
            fix("F4", "W  ", from(from(s4, 90, 20), 0, 120)),
        };
        ASSERT_NO_FATAL_FAILURE(test_common::open_written_database(tmp_.path(), navs_, ints_));
        // Every segment 5000 ft (50) each way and 10 nm long unless given otherwise.
        airway_builder b;
        b.airway("V1", {{"S1", 50, 50}, {"P1", 50, 50}, {"D1", 50, 50}});
        b.airway("V2", {{"S1", 50, 50}, {"P2", 50, 50}, {"D1", 50, 50}});
        b.airway("V4", {{"A2", 50, 120, false, 30}, {"B2", 50, 50}});
        b.airway("V6", {{"S4", 50, 50, false, 130}, {"F4", 50, 50, false, 130}, {"D4", 50, 50}});
        ASSERT_NO_FATAL_FAILURE(b.write(tmp_.path()));
        std::string error;
        ASSERT_EQ(awy_open_dir(tmp_.path() + "/", &error), 0) << error;
    }

    // Searches and, when found, constructs; the route afterwards.
    std::vector<std::string> route_after(int32_t capacity = VOR_MAX_VERTICES) {
        if (search(0, capacity) == VOR_OK) {
            int32_t inserted = 0;
            EXPECT_EQ(vor_route_construct(state_, &inserted), VOR_OK);
        }
        return idents();
    }

    test_common::temp_dir tmp_{"vor_cases"};
    std::vector<nav_record> navs_, ints_;
};

using ids = std::vector<std::string>;

TEST_F(VorCases, AdjacentEndsGetNothingBetween) {
    // Joined by one airway segment: the destination takes its airway and MEA.
    route_of({"A2", "B2"});
    EXPECT_EQ(route_after(), (ids{"A2", "B2"}));
    EXPECT_EQ(trimmed(route_wpt[1].via, 6), "V4");
    EXPECT_EQ(route_wpt[1].mea, 50);
    // Within each other's reach with direct legs allowed: the one-leg route.
    config_ = CONFIG_DEFAULTS;
    config_.ar_use_vors = 1;
    config_.ar_use_airways = 0;
    route_of({"A2", "B2"});
    EXPECT_EQ(route_after(), (ids{"A2", "B2"}));
    EXPECT_EQ(trimmed(route_wpt[1].via, 6), "D->");
}

TEST_F(VorCases, SegmentMeaCountsInTheDirectionFlown) {
    // V4 has MEA 5000 forward (A2 to B2) and 12000 back.
    route_of({"B2", "A2"});
    EXPECT_EQ(search(), VOR_NO_PATH);
    EXPECT_EQ(state_.why, VOR_WHY_MEA);
    operating_altitude = 12000;
    EXPECT_EQ(route_after(), (ids{"B2", "A2"}));
    EXPECT_EQ(route_wpt[1].mea, 120);
}

TEST_F(VorCases, VorStartWithoutAirwaysFails) {
    route_of({"C5", "D5"});
    EXPECT_EQ(search(), VOR_NO_PATH);
    EXPECT_EQ(state_.why, VOR_WHY_START);
    EXPECT_EQ(idents(), (ids{"C5", "D5"}));
    // A start with airways, and a destination on none with nothing near it.
    route_of({"A2", "C5"});
    EXPECT_EQ(search(), VOR_NO_PATH);
    EXPECT_EQ(state_.why, VOR_WHY_END);
}

TEST_F(VorCases, AboveFlightLevel180OnlyHighNavaidsAreDirectTargets) {
    config_.ar_use_vors = 1;
    config_.autoroute_use_maa = 0;  // the low VOR keeps its 40 nm at any altitude
    route_of({"S3", "D3"});
    operating_altitude = 17000;
    EXPECT_EQ(route_after(), (ids{"S3", "LLL*", "D3"}));
    route_of({"S3", "D3"});
    operating_altitude = 20000;
    EXPECT_EQ(route_after(), (ids{"S3", "HHH*", "D3"}));
}

TEST_F(VorCases, SearchBoxCutsAnAirwayThatLeavesIt) {
    route_of({"S4", "D4"});
    EXPECT_EQ(search(), VOR_NO_PATH);
    config_.autoroute_sanity = 0;
    EXPECT_EQ(route_after(), (ids{"S4", "F4*", "D4"}));
    EXPECT_EQ(trimmed(route_wpt[1].via, 6), "V6");
    EXPECT_EQ(trimmed(route_wpt[2].via, 6), "V6");
}

TEST_F(VorCases, EqualCostsExpandTheVertexOpenedLast) {
    // S1's chain lists V1 (to P1) before V2 (to P2): P2 is opened last and wins.
    route_of({"S1", "D1"});
    EXPECT_EQ(route_after(), (ids{"S1", "P2*", "D1"}));
    EXPECT_FLOAT_EQ(vertices_[1].cost, 20.0f);
}

TEST_F(VorCases, FullTablesAreNeverOverrun) {
    // Two navaids in the box and room for one of them: the load refuses.
    route_of({"S3", "D3"});
    EXPECT_EQ(load(0, 3), VOR_TABLE_FULL);
    // Room for the ends only: the airway fixes are refused and the search says so.
    route_of({"S1", "D1"});
    EXPECT_EQ(search(0, 2), VOR_NO_PATH);
    EXPECT_TRUE(state_.refused_fix);
    EXPECT_EQ(state_.why, VOR_WHY_TABLE);
    EXPECT_EQ(state_.count, 2);
    // One fix more: P1 joins, P2 finds the table full; the chain through P1 is used.
    route_of({"S1", "D1"});
    EXPECT_EQ(route_after(3), (ids{"S1", "P1*", "D1"}));
    EXPECT_TRUE(state_.refused_fix);
}

TEST_F(VorCases, NavaidsOfTheRouteAreNotLoaded) {
    // LLL stands elsewhere in the route: of the box's two navaids only HHH is loaded.
    route_of({"S3", "D3", "LLL"});
    ASSERT_EQ(load(), VOR_OK);
    ASSERT_EQ(state_.count, 3);
    EXPECT_EQ(std::string(vertices_[2].type, 3), "VDH");
    EXPECT_EQ(map_[vertices_[2].rec_ptr], 2);
}

TEST_F(VorCases, FullRouteTakesTheChainStrippedOrChangesNothing) {
    // A full route: the chain S1 V2 P2 V2 D1 goes in as the one airway leg S1 V2 D1.
    route_of({"S1", "D1"});
    while (route_count < ROUTE_CAPACITY) add("C5");
    ASSERT_EQ(search(), VOR_OK);
    ids before = idents();
    int32_t inserted = -1;
    EXPECT_EQ(vor_route_construct(state_, &inserted), VOR_OK);
    EXPECT_EQ(inserted, 0);
    EXPECT_EQ(idents(), before);
    EXPECT_EQ(trimmed(route_wpt[1].via, 6), "V2");
    EXPECT_EQ(route_wpt[1].mea, 50);
    // Direct legs cannot be stripped: S3 D-> LLL D-> D3 does not fit, nothing changes.
    config_.ar_use_vors = 1;
    config_.autoroute_use_maa = 0;
    operating_altitude = 17000;
    route_of({"S3", "D3"});
    while (route_count < ROUTE_CAPACITY) add("C5");
    ASSERT_EQ(search(), VOR_OK);
    before = idents();
    EXPECT_EQ(vor_route_construct(state_, &inserted), VOR_ROUTE_FULL);
    EXPECT_EQ(inserted, 0);
    EXPECT_EQ(idents(), before);
}

TEST(VorChainStrip, KeepsWhereTheAirwayOrItsMeaChanges) {
    auto chain = [](std::initializer_list<std::pair<const char*, int16_t>> legs) {
        std::vector<vor_chain_fix> out;
        int16_t ptr = 1;
        for (const auto& [airway, mea] : legs) {
            vor_chain_fix f{};
            f.rec_ptr = ptr++;
            field_set(f.airway, 6, airway);
            f.mea = mea;
            out.push_back(f);
        }
        return out;
    };
    auto shown = [](const std::vector<vor_chain_fix>& c) {
        std::string s;
        for (const vor_chain_fix& f : c)
            s += std::to_string(f.rec_ptr) + ":" + std::string(f.airway, 3) + "/" +
                 std::to_string(f.mea) + " ";
        return s;
    };
    // Fixes 1..7 with the airway and MEA of the leg into each; 7 is the destination.
    const auto c = chain(
        {{"D->", 0}, {"V25", 60}, {"V25", 80}, {"V25", 80}, {"V27", 50}, {"V27", 70}, {"D->", 0}});
    EXPECT_EQ(shown(vor_chain_strip(c, true)),
              "1:D->/0 2:V25/60 4:V25/80 5:V27/50 6:V27/70 7:D->/0 ");
    // Where only the airway counts, each kept leg takes the highest MEA it replaces.
    EXPECT_EQ(shown(vor_chain_strip(c, false)), "1:D->/0 4:V25/80 6:V27/70 7:D->/0 ");
    // Consecutive direct legs all stay.
    const auto d = chain({{"D->", 0}, {"D->", 0}, {"D->", 0}});
    EXPECT_EQ(vor_chain_strip(d, false).size(), 3u);
}

TEST_F(VorCases, BreakStopsTheSearch) {
    config_.show_vertex_count = 1;
    route_of({"S1", "D1"});
    ASSERT_EQ(load(), VOR_OK);
    state_.hooks.vertex_added = [](int16_t) { break_flag = 1; };
    EXPECT_EQ(vor_route_search(state_), VOR_BROKEN);
    break_flag = 0;
}

TEST(VorCapacity, ReserveAndIndexWidthBoundTheTable) {
    EXPECT_EQ(vor_route_capacity(0), 0);
    EXPECT_EQ(vor_route_capacity(VOR_MEMORY_RESERVE), 0);
    EXPECT_EQ(vor_route_capacity(VOR_MEMORY_RESERVE + sizeof(vor_vertex)), 0);
    EXPECT_EQ(vor_route_capacity(VOR_MEMORY_RESERVE + 10 * sizeof(vor_vertex)), 10);
    EXPECT_EQ(vor_route_capacity(FAR_MEMORY_BUDGET), VOR_MAX_VERTICES);
}

}  // namespace
