// A route on the bundled sample database flown by the sample aircraft: every waypoint
// gets its database values and reference VOR, and the log adds up.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "formats/config.h"
#include "navdb/index.h"
#include "navdb/navdb.h"
#include "planner/commands/route_update.h"
#include "planner/flight/aircraft.h"
#include "planner/flight/navlog.h"
#include "planner/route/display.h"
#include "planner/shell/main_loop.h"
#include "planner/shell/startup.h"
#include "planner/state/route_table.h"
#include "tests/common/sample_session.h"

namespace {

class SampleRouteTest : public SampleDatabaseTest {
  protected:
    static void insert(const char* ident) {
        nav_record rec;
        ASSERT_EQ(ap_find(rec, ident), AP_FOUND) << ident;
        ASSERT_EQ(route_insert_fix(rec, route_count - 1), 0) << ident;
    }
};

std::string text(const char* field, size_t n) {
    return std::string(field, n);
}

TEST_F(SampleRouteTest, SanFranciscoToSacramento) {
    EXPECT_EQ(operating_altitude, 6500);
    EXPECT_FLOAT_EQ(true_airspeed, 118.0f);
    for (const char* ident : {"KSFO ", "SFO  ", "OAK  ", "SAC  ", "KSAC "}) insert(ident);
    ASSERT_EQ(route_count, 5);

    struct expected {
        const char* ident;
        const char* ref;
        char alt_mark;
    };
    const expected rows[] = {
        {"KSFO ", "SFO  ", 'H'}, {"SFO  ", "SFO  ", 'D'}, {"OAK  ", "OAK  ", 'D'},
        {"SAC  ", "SAC  ", 'D'}, {"KSAC ", "SAC  ", 'H'},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(rows[i].ident);
        EXPECT_EQ(text(route_wpt[i].ident, 5), rows[i].ident);
        EXPECT_EQ(text(route_wpt[i].ref_ident, 5), rows[i].ref);
        EXPECT_EQ(route_wpt[i].alt_mark, rows[i].alt_mark);
        EXPECT_GE(route_side[i].rec_ptr, 0);
        EXPECT_LE(route_wpt[i].ref_dist, ROUTE_REF_MAX_DIST);
    }
    EXPECT_EQ(route_wpt[1].ref_dist, 0.0f);  // VORs are their own reference

    navlog_compute();
    // The climb from the short first legs ends between OAK and SAC, and the descent into
    // Sacramento begins before SAC; the log adds up.
    int computed = 0;
    uint32_t eta = 0;
    double fuel = aircraft.runup_fuel;
    for (int i = 0; i + 1 < route_count; ++i) {
        if (wpt_is_computed(route_wpt[i])) ++computed;
        EXPECT_FALSE(navlog_leg_unflyable(route_table, i));
        eta += route_wpt[i].ete;
        EXPECT_EQ(route_wpt[i + 1].eta, eta);
        fuel += route_wpt[i + 1].fuel;
        EXPECT_NEAR(route_side[i + 1].total_fuel, fuel, 1e-3);
    }
    EXPECT_EQ(computed, 2);
    EXPECT_EQ(text(route_wpt[4].ident, 5), "**TOD");  // OAK, **TOC, **TOD, SAC
    EXPECT_EQ(text(route_wpt[5].ident, 5), "SAC  ");
    // About 75 nm at 118 kt and a little slower in the climb: 40 minutes or so.
    EXPECT_GT(eta, 35u * 60);
    EXPECT_LT(eta, 45u * 60);
}

// Two NDBs of the sample share the identifier MY. The one the pilot chose (not the first
// the index gives) stays that one through an update of the route.
TEST_F(SampleRouteTest, UpdateKeepsTheRecordChosenAmongSharedIdentifiers) {
    nav_record first;
    ASSERT_EQ(ap_find(first, "MY   "), AP_FOUND);
    const int16_t first_ptr = ap_current_ptr();
    nav_record other{};
    int16_t other_ptr = -1;
    for (int16_t p = 0; p < ap_nav_count() && other_ptr < 0; ++p) {
        if (p != first_ptr && ap_read_ptr(other, p) == 0 && text(other.ident, 5) == "MY   ")
            other_ptr = p;
    }
    ASSERT_GE(other_ptr, 0);
    ASSERT_NE(other.lat, first.lat);

    insert("SAC  ");
    ASSERT_EQ(route_insert_fix(other, 0, other_ptr), 0);
    navlog_calculate(route_table, flight_params, aircraft, winds_forecast);
    command_run(cmd_update_route);
    ASSERT_EQ(route_count, 2);
    EXPECT_EQ(route_wpt[1].lat, other.lat);
    EXPECT_EQ(route_wpt[1].lon, other.lon);
    EXPECT_EQ(text(route_wpt[1].name, 20), text(other.name, 20));
    EXPECT_EQ(route_side[1].rec_ptr, other_ptr);
    nav_record rec;
    ASSERT_EQ(route_db_record(rec, 1), AP_FOUND);
    EXPECT_EQ(text(rec.name, 20), text(other.name, 20));

    // Without a pointer (a point of no known record) the identifier decides.
    route_side[1].rec_ptr = -1;
    ASSERT_EQ(route_db_record(rec, 1), AP_FOUND);
    EXPECT_EQ(text(rec.name, 20), text(first.name, 20));
}

}  // namespace
