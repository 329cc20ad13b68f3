// A whole route typed with F6 in a real terminal, on a copy of the sample database:
// the prompts, the route window afterwards and the distances on the status line.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "geo/geodesy.h"
#include "navdb/navdb.h"
#include "tests/terminal/tmux_session.h"

namespace {

class RouteEntry : public TmuxSession {
  protected:
};

// The route window's row of a waypoint: the identifier (with its '*' when inserted) at
// the start of some row below the status line.
bool has_row(const std::vector<std::string>& shown, const std::string& ident) {
    for (size_t r = 2; r < shown.size() && r < 22; ++r) {
        // Column 0 is the window frame, a 3-byte glyph.
        if (shown[r].compare(3, ident.size(), ident) == 0) return true;
    }
    return false;
}

// Great-circle distance between two database fixes, nm.
double distance_between(const char* a, const char* b) {
    nav_record ra, rb;
    if (ap_find(ra, a) != AP_FOUND || ap_find(rb, b) != AP_FOUND) return -1;
    return gc_course_distance(ra.lat, ra.lon, rb.lat, rb.lon).distance;
}

}  // namespace

TEST_F(RouteEntry, F6TypesAWholeRoute) {
    start_sample_planner();

    key("F6");
    ASSERT_TRUE(wait_for("F2/LAT-LON F3/RHO-THETA F4/2 RADIALS ALT-S SEARCH"));
    ASSERT_TRUE(wait_for(" 1.  Fix:"));
    enter("KSFO", " 2.  Fix:");
    enter("SFO", " 3.  Fix or airway:");
    enter("V25", " 3.  Airway fix or airway:");
    enter("SAPID", " 5.  Fix or airway:");
    enter("V25", " 5.  Airway fix or airway:");
    enter("V230", " 8.  Airway fix or airway:");
    enter("BASEC", " 9.  Fix or airway:");
    enter("KSNS", "10.  Fix:");
    // What was typed stands in the route window, one line per entry.
    EXPECT_TRUE(shows("  5 V230")) << row(10);
    key("Enter");
    ASSERT_TRUE(wait_gone("Route entry"));
    ASSERT_TRUE(wait_for("KSNS  A"));

    // The log: every point of the route, the inserted ones marked. No altitude is set
    // (the built-in aircraft, no ALTITUDE), so there is no climb and no top of climb.
    auto shown = screen();
    for (const char* ident :
         {"KSFO ", "SFO  ", "OSI  *", "SAPID", "SANTY*", "MOVER*", "SNS  ", "BASEC", "KSNS "})
        EXPECT_TRUE(has_row(shown, ident)) << ident;
    EXPECT_FALSE(has_row(shown, "**TOC"));

    // Status line: "Rt <NEW>" and direct/total distances at column 51.
    const std::string status = row(1);
    EXPECT_NE(status.find("<NEW>"), std::string::npos) << status;
    double direct = 0, total = 0;
    size_t slash = status.find('/', 50);
    ASSERT_NE(slash, std::string::npos) << status;
    ASSERT_EQ(std::sscanf(status.c_str() + slash - 6, "%lf/%lf", &direct, &total), 2) << status;

    setenv("NAV_FILES", (work + "/").c_str(), 1);
    ASSERT_EQ(ap_open(AP_MODE_FULL), AP_OPEN_OK) << ap_last_error();
    EXPECT_NEAR(direct, distance_between("KSFO ", "KSNS "), 0.11);
    const char* path[] = {"KSFO ", "SFO  ", "OSI  ", "SAPID", "SANTY",
                          "MOVER", "SNS  ", "BASEC", "KSNS "};
    double expected = 0;
    for (size_t i = 0; i + 1 < std::size(path); ++i)
        expected += distance_between(path[i], path[i + 1]);
    EXPECT_NEAR(total, expected, 0.11);
    EXPECT_GT(total, direct);
    ap_reset();
    unsetenv("NAV_FILES");

    quit_planner();
    ASSERT_TRUE(wait_for("zelm-status=0"));
}
