// Two records of one identifier, as a large database has them (the NDB and the VORTAC
// "ERI"): the airway tests of entry and expansion go by the record in the route, not by
// whichever record of the identifier the index gives first.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "formats/route_file.h"
#include "navdb/airway_format.h"
#include "navdb/navdb.h"
#include "planner/commands/route_entry_commands.h"
#include "planner/commands/route_update.h"
#include "planner/route/display.h"
#include "planner/route/entry.h"
#include "planner/route/route_files.h"
#include "planner/routing/airway.h"
#include "planner/shell/main_loop.h"
#include "planner/shell/planner_reset.h"
#include "planner/state/route_table.h"
#include "platform/terminal/keyboard.h"
#include "tests/common/route_idents.h"
#include "tests/common/run_command.h"
#include "tests/common/sample_session.h"
#include "tests/common/small_database.h"

namespace {

nav_record make(const char* ident, const char* fac, double north) {
    nav_record r = nav_record_blank();
    std::memcpy(r.ident, ident, std::strlen(ident));
    std::memcpy(r.fac, fac, 3);
    std::memcpy(r.name, ident, std::strlen(ident));
    r.lat = int32_t(north * 3600000);
    r.lon = 80 * 3600000;
    return r;
}

// Records 0 and 1 share the identifier ERI, the NDB and the VORTAC in either order (so
// that whichever the index gives first, one case flies the other); V1 runs from the
// VORTAC to JFN (record 2) and on to LINES (3).
class SameIdent : public SmallDatabaseTest {
  protected:
    SameIdent() : SmallDatabaseTest("same_ident") {}

    int32_t vor = 0, ndb = 0;  // record numbers of the two ERI

    void build(bool vor_first) {
        planner_reset();
        vor = vor_first ? 0 : 1;
        ndb = 1 - vor;
        std::vector<nav_record> navs(2);
        navs[size_t(vor)] = make("ERI", "VTL", 42.0);
        navs[size_t(ndb)] = make("ERI", "NM ", 41.0);
        navs.push_back(make("JFN", "VTL", 42.5));
        navs.push_back(make("LINES", "VTL", 43.0));
        ASSERT_NO_FATAL_FAILURE(open(navs));
        awy_files files;
        files.nodes.resize(1);
        files.pts.assign(AWY_PTS_ENTRIES, -1);
        files.nodes.push_back(awy_header_node("V1"));
        const int16_t fixes[] = {int16_t(vor), 2, 3};
        for (int k = 0; k < 3; ++k) {
            awy_node n;
            n.ptr = fixes[k];
            n.position = uint16_t(k + 1);
            n.mea_fwd = n.mea_rev = 40;
            n.maa = 180;
            n.length = 30;
            if (k == 2) n.flags |= AWY_FLAG_LAST;
            files.pts[size_t(n.ptr)] = int16_t(files.nodes.size());
            files.nodes.push_back(n);
        }
        files.names.push_back(1);
        std::string error;
        ASSERT_TRUE(awy_write_files(dir.path(), files, &error)) << error;
        ASSERT_NO_FATAL_FAILURE(test_common::open_airways_at(dir.path() + "/"));
        ASSERT_NO_FATAL_FAILURE(test_common::open_route_window());
    }

    // The route's first point: record `recno` of the database.
    static void start_at(int32_t recno) {
        nav_record rec;
        ASSERT_EQ(ap_read_recno(rec, recno), 0);
        ASSERT_EQ(route_insert_fix(rec, -1, int16_t(recno)), 0);
        route_cursor = 0;
    }
};

TEST_F(SameIdent, AirwayFromTheRecordInTheRoute) {
    for (bool vor_first : {false, true}) {
        SCOPED_TRACE(vor_first ? "VORTAC first" : "NDB first");
        ASSERT_NO_FATAL_FAILURE(build(vor_first));
        // From the VORTAC, V1 is flown to LINES through JFN.
        start_at(vor);
        lines({"V1", "LINES", ""});
        command_run(cmd_add_waypoint);
        EXPECT_EQ(test_common::route_idents(), (std::vector<std::string>{"ERI", "JFN*", "LINES"}));
        EXPECT_EQ(error_box_text(), "");

        // The NDB of the same identifier is on no airway: no airway may follow it.
        fresh_screen();
        route_reset();
        start_at(ndb);
        lines({"V1"});
        EXPECT_EQ(box_after(cmd_add_waypoint), "Airway not valid here");
        fresh_screen();
    }
}

TEST_F(SameIdent, ExpansionFromTheRecordInTheRoute) {
    for (bool vor_first : {false, true}) {
        SCOPED_TRACE(vor_first ? "VORTAC first" : "NDB first");
        ASSERT_NO_FATAL_FAILURE(build(vor_first));
        const struct {
            int32_t start;
            int16_t result;
            int count;
        } cases[] = {{vor, AWY_EXPANDED, 3}, {ndb, AWY_NO_START, 2}};
        for (const auto& c : cases) {
            route_reset();
            start_at(c.start);
            nav_record lines_rec;
            ASSERT_EQ(ap_read_recno(lines_rec, 3), 0);
            ASSERT_EQ(route_insert_fix(lines_rec, 0, 3), 0);
            std::memcpy(route_wpt[1].via, "V1    ", 6);
            EXPECT_EQ(awy_expand(0), c.result) << c.start;
            EXPECT_EQ(route_count, c.count) << c.start;
        }
    }
}

// A route file holds no record pointers: loading finds the record at the point's
// position, so that the loaded route flies its airway as the saved one did.
TEST_F(SameIdent, LoadedRouteKeepsTheRecordItWasMadeWith) {
    for (bool vor_first : {false, true}) {
        SCOPED_TRACE(vor_first ? "VORTAC first" : "NDB first");
        ASSERT_NO_FATAL_FAILURE(build(vor_first));
        for (int32_t start : {vor, ndb}) {
            route_reset();
            start_at(start);
            nav_record lines_rec;
            ASSERT_EQ(ap_read_recno(lines_rec, 3), 0);
            ASSERT_EQ(route_insert_fix(lines_rec, 0, 3), 0);
            const std::vector<uint8_t> bytes = route_file_encode(route_wpt, route_count);
            route_reset();
            std::FILE* f = std::tmpfile();
            ASSERT_NE(f, nullptr);
            ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
            std::rewind(f);
            route_load(f);
            std::fclose(f);
            ASSERT_EQ(route_count, 2);
            EXPECT_EQ(route_side[0].rec_ptr, start);
            EXPECT_EQ(route_side[1].rec_ptr, 3);
        }
    }
}

// A typed radial and distance is measured from the VORTAC, never from the NDB of its
// identifier; the north radial may be typed as 360.
TEST_F(SameIdent, TypedRadialFromTheVor) {
    for (bool vor_first : {false, true}) {
        SCOPED_TRACE(vor_first ? "VORTAC first" : "NDB first");
        ASSERT_NO_FATAL_FAILURE(build(vor_first));
        lines({"ERI360030", ""});
        test_common::enter_route();
        EXPECT_EQ(key_script_left(), 0u);
        ASSERT_EQ(route_count, 1);
        EXPECT_EQ(std::string(route_wpt[0].ref_fac, 3), "VTL");
        // 30 nm north of the VORTAC at 42 N.
        EXPECT_NEAR(route_wpt[0].lat / 3600000.0, 42.5, 1e-3);
        fresh_screen();
    }
}

// The Dest. RNAV cell gives course and distance to the destination from the reference
// VORTAC, not from the NDB of its identifier: 30 nm north of the VORTAC, 90 of the NDB.
TEST_F(SameIdent, DestinationRnavFromTheVor) {
    for (bool vor_first : {false, true}) {
        SCOPED_TRACE(vor_first ? "VORTAC first" : "NDB first");
        ASSERT_NO_FATAL_FAILURE(build(vor_first));
        ASSERT_EQ(insert_lat_lon(-1, 42 * 3600000 + 60000, 80 * 3600000), 0);
        ASSERT_EQ(std::string(route_wpt[0].ref_ident, 5), "ERI  ");
        ASSERT_EQ(insert_lat_lon(0, 42 * 3600000 + 30 * 60000, 80 * 3600000), 0);
        char cell[16] = {};
        route_columns[18].format(cell, 0);
        EXPECT_EQ(std::string(cell, 10), "  0.0/30.0");
    }
}

// "Update route" refreshes a point the RNAV router put on the VORTAC from the VORTAC,
// not from the NDB of its identifier 60 nm south.
TEST_F(SameIdent, UpdatedRnavPointStaysOnTheVor) {
    for (bool vor_first : {false, true}) {
        SCOPED_TRACE(vor_first ? "VORTAC first" : "NDB first");
        ASSERT_NO_FATAL_FAILURE(build(vor_first));
        ASSERT_EQ(insert_lat_lon(-1, 42 * 3600000, 80 * 3600000), 0);
        waypoint& w = route_wpt[0];
        std::memcpy(w.ident, "*VR01", IDENT_LEN);
        std::memcpy(w.fac, "VTL", 3);
        std::memcpy(w.ref_ident, "ERI  ", IDENT_LEN);
        nav_record jfn;
        ASSERT_EQ(ap_read_recno(jfn, 2), 0);
        ASSERT_EQ(route_insert_fix(jfn, 0, 2), 0);
        command_run(cmd_update_route);
        EXPECT_EQ(std::string(route_wpt[0].fac, 3), "VTL");
        EXPECT_NEAR(route_wpt[0].lat / 3600000.0, 42.0, 1e-6);
    }
}

}  // namespace
