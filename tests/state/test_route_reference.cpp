// Route table on a small database built by the test: reference VOR selection, fix
// insertion and the route update.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/config.h"
#include "geo/geodesy.h"
#include "navdb/index.h"
#include "navdb/navdb.h"
#include "navdb/path.h"
#include "planner/commands/route_update.h"
#include "planner/flight/navlog.h"
#include "planner/screen/window.h"
#include "planner/shell/main_loop.h"
#include "planner/shell/planner_reset.h"
#include "planner/state/route_table.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/video.h"
#include "tests/common/small_database.h"
#include "tests/common/temp_dir.h"

namespace {

// Places its fixes along the 122W meridian of a throwaway database, so the difference between two
// north_nm values is the distance between two points. On that line it checks how a reference VOR
// is chosen, how a database record becomes a waypoint, and how an update refreshes a stale route.
// The fixture points the planner at a temporary directory; a test then calls make_database first,
// because lookups and reference selection read the open database. Route, database and settings are
// global state, which is why resets surround the tests and precede reuse.
constexpr int32_t NM = 60000;                // internal units per nm of latitude
// One degree is 60 nm of 60000 units, hence 3600000. West longitude is positive here, and 122 *
// 3600000 = 439200000 still fits int32_t.
constexpr int32_t BASE_LAT = 37 * 3600000;   // 37N
constexpr int32_t BASE_LON = 122 * 3600000;  // 122W

// An aggregate with defaults, so a case lists values by position and stops early. The order of the
// members therefore matters: {"OTS", "VDL", 5, NAV_FLAG_OTS_I} sets the flags and leaves var, freq
// and elev at 0.
struct fix {
    const char* ident;
    const char* fac;
    double north_nm;  // from (37N, 122W) along the meridian
    uint8_t flags = 0;
    int8_t var = 0;
    int16_t freq = 0;
    int16_t elev = 0;
    const char* name = "";
};

nav_record make_record(const fix& f) {
    nav_record r = nav_record_blank();
    field_set(r.ident, f.ident);
    field_set(r.fac, f.fac);
    field_set(r.name, f.name);
    // Rounded to whole units: 30 nm adds 1800000, and 100.001 nm lands 60 units beyond 100 nm,
    // enough to tell the two limit cases apart.
    r.lat = BASE_LAT + int32_t(std::llround(f.north_nm * NM));
    r.lon = BASE_LON;
    r.flags = f.flags;
    r.var = f.var;
    r.freq = f.freq;
    r.elev = f.elev;
    return r;
}

class RouteDatabaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The final 1 replaces any NAV_FILES inherited from the shell, so the tests do not depend
        // on the caller's environment.
        setenv("NAV_FILES", (dir_ + "/").c_str(), 1);
        planner_reset();
        // Set after the reset so that the reset cannot replace it. The insertion test expects this
        // value as the altitude of a VOR waypoint.
        operating_altitude = 6000;
    }
    void TearDown() override {
        planner_reset();
        unsetenv("NAV_FILES");
    }

    // A database holding exactly these fixes, open in mode 1.
    void make_database(const std::vector<fix>& fixes) {
        // Drops the previous database before its files are rewritten; the selection test calls
        // this helper once per case in the same directory.
        ap_reset();
        ASSERT_NO_FATAL_FAILURE(test_common::write_empty_database(dir_));
        ASSERT_EQ(ap_open(AP_MODE_FULL), AP_OPEN_OK) << ap_last_error();
        // Fixes go in by list order. The tests rely on that twice: for the winner of a tie and for
        // the record pointers 0, 1, 2 they pass by hand.
        for (const fix& f : fixes) ASSERT_EQ(ap_add(make_record(f), true), AP_ADD_OK);
    }

    // A user point at `north_nm`, as waypoint `i`.
    static void add_user_point(int after, double north_nm) {
        // The slot opens behind `after`, so the new waypoint has index after + 1; -1 puts it at
        // the front.
        ASSERT_EQ(route_open_slot(after), 0);
        waypoint& w = route_wpt[after + 1];
        // Waypoint text fields are padded with blanks and have no terminator, so the copied
        // lengths 5, 3 and 20 are the exact field widths.
        std::memcpy(w.ident, "-LTLN", 5);
        std::memcpy(w.fac, "UW ", 3);
        std::memcpy(w.name, "Specified lat/lon   ", 20);
        w.lat = BASE_LAT + int32_t(std::llround(north_nm * NM));
        w.lon = BASE_LON;
    }

    // Must stay declared before dir_, since members are initialised in declaration order and dir_
    // reads tmp_.path().
    test_common::temp_dir tmp_{"route"};
    const std::string dir_ = tmp_.path();
};

// Takes the length from the caller because the fields have no terminator; the padding stays in the
// result, so expected values need it too, as in "SFO  ".
std::string text(const char* field, size_t n) {
    return std::string(field, n);
}

struct reference_case {
    const char* name;
    std::vector<fix> vors;
    uint16_t altitude;
    const char* expected;  // reference identifier, "" = none
};

TEST_F(RouteDatabaseTest, ReferenceVorSelection) {
    // Limits are tested from both sides: 17999 against 18000 ft, and 100.0 against 100.001 nm. The
    // second letter of the facility must be D or T to qualify in these cases, and from 18000 ft
    // the third must be H. Distance counts without direction, so NEAR at -10 beats FAR at 20.
    const reference_case cases[] = {
        {"nearest with DME", {{"FAR", "VDL", 20}, {"NEAR", "VTL", -10}}, 6000, "NEAR "},
        {"no DME is never chosen", {{"PLAIN", "V L", 5}, {"DME", "VDL", 30}}, 6000, "DME  "},
        {"only no-DME VORs", {{"PLAIN", "V H", 5}}, 6000, ""},
        {"out of service I", {{"OTS", "VDL", 5, NAV_FLAG_OTS_I}, {"OK", "VDL", 30}}, 6000, "OK   "},
        {"out of service II", {{"OTS", "VDL", 5, NAV_FLAG_OTS_II}}, 6000, ""},
        {"18000 ft: high only", {{"LOW", "VDL", 5}, {"HIGH", "VDH", 50}}, 18000, "HIGH "},
        {"17999 ft: any", {{"LOW", "VDL", 5}, {"HIGH", "VDH", 50}}, 17999, "LOW  "},
        {"18000 ft, no high VOR", {{"LOW", "VTL", 5}}, 18000, ""},
        {"exactly 100.0 nm", {{"EDGE", "VDH", 100.0}}, 6000, "EDGE "},
        {"just beyond 100 nm", {{"EDGE", "VDH", 100.001}}, 6000, ""},
        {"outside the pre-filter box", {{"BOX", "VDH", 130.0}}, 6000, ""},
        {"a tie keeps the first", {{"FIRST", "VDL", 10}, {"SECND", "VDL", -10}}, 6000, "FIRST"},
        {"not a VOR", {{"NDB", "NDB", 5}}, 6000, ""},
    };
    for (const reference_case& c : cases) {
        SCOPED_TRACE(c.name);
        make_database(c.vors);
        // make_database leaves the route alone, so the point of the previous case has to be
        // cleared here.
        route_reset();
        add_user_point(-1, 0.0);
        route_assign_reference(0, c.altitude);
        const waypoint& w = route_wpt[0];
        if (*c.expected == '\0') {
            EXPECT_EQ(text(w.ref_ident, 5), "     ");
            EXPECT_EQ(w.freq, 0);
            EXPECT_FLOAT_EQ(w.ref_dist, 0.0f);
        } else {
            EXPECT_EQ(text(w.ref_ident, 5), c.expected);
        }
    }
}

TEST_F(RouteDatabaseTest, ReferenceFieldsComeFromTheVor) {
    make_database({{"SFO", "VDH", 30, 0, -17, 11580}});
    add_user_point(-1, 0.0);
    // A wrong value planted beforehand, so that -17 below proves the field was overwritten.
    route_wpt[0].ref_var = 5;
    route_assign_reference(0, 6000);
    const waypoint& w = route_wpt[0];
    EXPECT_EQ(text(w.ref_ident, 5), "SFO  ");
    EXPECT_EQ(text(w.ref_fac, 3), "VDH");
    EXPECT_EQ(w.ref_var, -17);
    EXPECT_EQ(w.freq, 11580);
    EXPECT_FLOAT_EQ(w.radial, 180.0f);  // the point lies due south of the VOR
    EXPECT_FLOAT_EQ(w.ref_dist, 30.0f);
}

TEST_F(RouteDatabaseTest, InsertFixFillsTheWaypoint) {
    make_database({{"SFO", "VDH", 30, 0, -17, 11580},
                   {"KAAA", "A  ", 0, 0, -16, 0, 13, "AN AIRPORT WITH A VERY LONG NAME"},
                   {"OTS", "VDL", 60, NAV_FLAG_OTS_I, -15, 11000},
                   {"BB", "NM ", 45, 0, -14, 350},
                   {"FIXAA", "I  ", 50}});
    nav_record rec;
    ASSERT_EQ(ap_find(rec, "KAAA "), AP_FOUND);
    ASSERT_EQ(route_insert_fix(rec, -1), 0);  // the pointer of the record just read
    ASSERT_EQ(ap_find(rec, "SFO  "), AP_FOUND);
    // The third argument is the record pointer, which follows the order of the list above: SFO 0,
    // KAAA 1, OTS 2, BB 3.
    ASSERT_EQ(route_insert_fix(rec, 0, 0), 0);
    ASSERT_EQ(ap_find(rec, "OTS  "), AP_FOUND);
    ASSERT_EQ(route_insert_fix(rec, 1, 2), 0);
    ASSERT_EQ(ap_find(rec, "BB   "), AP_FOUND);
    ASSERT_EQ(route_insert_fix(rec, 2, 3), 0);
    ASSERT_EQ(route_count, 4);
    ASSERT_EQ(ap_find(rec, "FIXAA"), AP_FOUND);
    ASSERT_EQ(route_insert_fix(rec, 3), 0);
    // Intersections are numbered apart from the other records: FIXAA is the fifth fix added but
    // intersection 0, and the base keeps its pointer distinct.
    EXPECT_EQ(route_side[4].rec_ptr, INT_PTR_BASE);  // intersection record 0
    EXPECT_EQ(route_wpt[4].alt_mark, 'D');
    route_delete_waypoint(4);

    const waypoint& airport = route_wpt[0];
    // The 32-character name is cut to the 20 characters the field holds.
    EXPECT_EQ(text(airport.name, 20), "AN AIRPORT WITH A VE");
    EXPECT_EQ(airport.alt_mark, 'H');
    EXPECT_EQ(airport.altitude, 13);
    EXPECT_EQ(text(airport.ref_ident, 5), "SFO  ");  // nearest DME VOR, at altitude 0
    EXPECT_EQ(airport.freq, 11580);
    EXPECT_EQ(route_side[0].rec_ptr, 1);
    EXPECT_DOUBLE_EQ(airport.range, 0.0);

    const waypoint& vor = route_wpt[1];  // its own reference
    EXPECT_EQ(text(vor.ref_ident, 5), "SFO  ");
    EXPECT_FLOAT_EQ(vor.ref_dist, 0.0f);
    EXPECT_EQ(vor.ref_var, -17);
    EXPECT_EQ(vor.altitude, 6000);
    EXPECT_EQ(vor.alt_mark, 'D');
    // A VOR's range depends on altitude, so it is compared with service_range for the operating
    // altitude of 6000; the airport has 0 and this NDB a fixed 50.
    EXPECT_DOUBLE_EQ(vor.range, service_range(0.0, "VDH", 6000));

    const waypoint& ots = route_wpt[2];  // out of service: referenced to SFO instead
    EXPECT_EQ(text(ots.ref_ident, 5), "SFO  ");
    // OTS at 60 nm minus SFO at 30 nm. Being at distance 0 from itself does not help a VOR that is
    // out of service.
    EXPECT_FLOAT_EQ(ots.ref_dist, 30.0f);
    EXPECT_EQ(ots.ref_var, -17);

    const waypoint& ndb = route_wpt[3];
    EXPECT_DOUBLE_EQ(ndb.range, 50.0);
    EXPECT_EQ(text(ndb.ref_ident, 5), "SFO  ");

    // Legs to and from every inserted point.
    for (int i = 0; i < 3; ++i) {
        // A leg is stored on the waypoint it starts from, so inserting a point also has to fill in
        // its predecessor. Exact comparison works because the expected values come from the same
        // inputs.
        gc_leg leg = gc_course_distance(route_wpt[i].lat, route_wpt[i].lon, route_wpt[i + 1].lat,
                                        route_wpt[i + 1].lon);
        EXPECT_DOUBLE_EQ(route_wpt[i].distance, leg.distance);
        EXPECT_DOUBLE_EQ(route_wpt[i].true_course, leg.course);
    }
}

TEST_F(RouteDatabaseTest, FieldBelowSeaLevelIsAtAltitudeZero) {
    // The elevation is negative; read as an unsigned 16-bit number, -210 would become 65326 ft, so
    // it has to be clamped.
    make_database({{"L06", "A  ", 0, 0, -13, 0, -210, "FURNACE CREEK"}});
    nav_record rec;
    ASSERT_EQ(ap_find(rec, "L06  "), AP_FOUND);
    ASSERT_EQ(route_insert_fix(rec, -1, 0), 0);
    EXPECT_EQ(route_wpt[0].altitude, 0);
    EXPECT_EQ(route_wpt[0].alt_mark, 'H');
}

TEST_F(RouteDatabaseTest, UpdateRefreshesFromTheDatabase) {
    make_database({{"SFO", "VDH", 30, 0, -17, 11580},
                   {"OAK", "VTL", 60, 0, -16, 11680},
                   {"KAAA", "A  ", 0, 0, -16, 0, 13, "FIELD"}});
    operating_altitude = 0;
    nav_record rec;
    ASSERT_EQ(ap_find(rec, "KAAA "), AP_FOUND);
    // KAAA is the third fix added, hence pointer 2. The finished route is KAAA, user point, SFO,
    // GONE.
    ASSERT_EQ(route_insert_fix(rec, -1, 2), 0);
    add_user_point(0, 58.0);  // next to OAK
    ASSERT_EQ(ap_find(rec, "SFO  "), AP_FOUND);
    ASSERT_EQ(route_insert_fix(rec, 1, 0), 0);
    // A waypoint whose identifier is not in the database.
    ASSERT_EQ(route_open_slot(2), 0);
    std::memcpy(route_wpt[3].ident, "GONE ", 5);
    std::memcpy(route_wpt[3].fac, "I  ", 3);
    route_wpt[3].lat = BASE_LAT + 90 * NM;
    route_wpt[3].lon = BASE_LON;
    // Stale values that the update must replace.
    std::memcpy(route_wpt[0].name, "OLD NAME            ", 20);
    route_wpt[0].altitude = 9999;
    // Shifts SFO north by 0.01 nm, small but far above the tolerance of the leg check at the end.
    route_wpt[2].lat += 600;
    std::memcpy(route_wpt[1].ref_ident, "XXX  ", 5);

    // The failed lookup shows its message in the top window and waits for a key.
    window* w = win_open(1, 3, 20, 80, 0, 2);
    win_show(w);
    // Exactly one key is supplied. None left afterwards shows that the message did wait for it.
    key_script({'x'});
    command_run(cmd_update_route);
    EXPECT_EQ(key_script_left(), 0u);
    // The message counts waypoints from 1, so index 3 appears as #4.
    EXPECT_EQ(screen_text(1, 4, 18), "Oh HELL #4 ID bad!");

    EXPECT_EQ(text(route_wpt[0].name, 5), "FIELD");
    EXPECT_EQ(route_wpt[0].altitude, 13);
    EXPECT_EQ(route_wpt[2].lat, BASE_LAT + 30 * NM);
    EXPECT_EQ(text(route_wpt[2].ref_ident, 5), "SFO  ");
    // The user point keeps position and name, and gets its nearest reference again.
    EXPECT_EQ(text(route_wpt[1].name, 17), "Specified lat/lon");
    EXPECT_EQ(route_wpt[1].lat, BASE_LAT + 58 * NM);
    EXPECT_EQ(text(route_wpt[1].ref_ident, 5), "OAK  ");
    // OAK at 60 nm is 2 nm from the point at 58, while SFO at 30 is 28 nm away.
    EXPECT_FLOAT_EQ(route_wpt[1].ref_dist, 2.0f);
    // The bad one is left as it was; the legs are recomputed.
    EXPECT_EQ(text(route_wpt[3].ident, 5), "GONE ");
    // From SFO at 30 to GONE at 90. With the stale latitude the leg would be 59.99, so legs have
    // to be computed after positions are refreshed.
    EXPECT_NEAR(route_wpt[2].distance, 60.0, 1e-9);
}

}  // namespace
