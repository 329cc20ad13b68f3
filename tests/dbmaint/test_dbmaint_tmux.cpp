// Database maintenance in a real terminal, on a copy of the sample database: Alt-I on a
// typed route, a user waypoint added with F9 and found by route entry, and Ctrl-C
// stopping a search.
#include <filesystem>
#include <string>

#include "tests/terminal/tmux_session.h"

namespace {

class DbmaintTmux : public TmuxSession {
  protected:
    void quit() {
        quit_planner();
        ASSERT_TRUE(wait_for("zelm-status=0"));
    }
};

}  // namespace

TEST_F(DbmaintTmux, AltIShowsTheWholeRecordOfKsfo) {
    start_sample_planner();
    key("F6");
    ASSERT_TRUE(wait_for(" 1.  Fix:"));
    enter("KSFO", " 2.  Fix:");
    enter("KOAK", " 3.  Fix:");
    key("Enter");
    ASSERT_TRUE(wait_gone("Route entry"));
    ASSERT_TRUE(wait_for("KOAK  A"));

    key("M-i");
    ASSERT_TRUE(wait_for("Waypoint Information"));
    ASSERT_TRUE(wait_for("*****WP INFO FROM NAVAID FILE*****")) << dump(screen());
    for (const char* text :
         {"KSFO  A   San Francisco Intl", "Range ",
          "RNAV info:", "NOTAM:", "N37 37 07.2 W122 22 30.0", "Longest runway 11845 ft.",
          "Flags:  ILS  (NFDC)", "(Lat/lon in internal format 135427226 440550026)"})
        EXPECT_TRUE(shows(text)) << text << "\n" << dump(screen());
    key("Space");
    ASSERT_TRUE(wait_gone("Waypoint Information"));
    quit();
}

// F9 at the route entry prompt: the waypoint added there is found at the same prompt.
TEST_F(DbmaintTmux, F9AddsAUserWaypointThatRouteEntryFinds) {
    start_sample_planner();
    key("F6");
    ASSERT_TRUE(wait_for(" 1.  Fix:"));
    key("F9");
    ASSERT_TRUE(wait_for("Maintain fix file"));
    ASSERT_TRUE(wait_for("Your choice?"));
    type("a");
    ASSERT_TRUE(wait_for("16. Wx flags"));
    enter("ZZUSR", "FAC values");
    enter("W", "6. Facility state");
    type("CA");
    key("Enter");
    type("US");
    key("Enter");
    type("N37 30");
    key("Enter");
    ASSERT_TRUE(wait_for("N37 30 00.0"));
    type("W122 10");
    key("Enter");
    ASSERT_TRUE(wait_for("W122 10 00.0"));
    for (const char* v : {"0", "0", "0"}) {
        type(v);
        key("Enter");
    }
    ASSERT_TRUE(wait_for("Field to change <ENTER to finish>?"));
    key("Enter");
    ASSERT_TRUE(wait_gone("Field to change"));
    key("Enter");  // no further identifier
    ASSERT_TRUE(wait_for("Your choice?"));
    key("Enter");
    ASSERT_TRUE(wait_gone("Maintain fix file"));
    ASSERT_TRUE(wait_for(" 1.  Fix:"));
    enter("ZZUSR", " 2.  Fix:");
    EXPECT_FALSE(shows("Fix not found or known"));
    key("Enter");
    ASSERT_TRUE(wait_gone("Route entry"));
    ASSERT_TRUE(wait_for("ZZUSR W")) << dump(screen());
    quit();
}

TEST_F(DbmaintTmux, CtrlCStopsASearch) {
    start_sample_planner();
    type("/");
    ASSERT_TRUE(wait_for("Search menu"));
    type("S");
    ASSERT_TRUE(wait_for("Search all"));
    type("S");
    ASSERT_TRUE(wait_for("Search argument?"));
    enter("A", "ESC to exit, other to continue");
    key("C-c");
    key("Space");
    ASSERT_TRUE(wait_for("-- That's all -- any key to continue.")) << dump(screen());
    // The search ended straight after the page: far fewer records than the file holds.
    const std::string shown = dump(last_screen);
    const size_t at = shown.find("Checked ");
    ASSERT_NE(at, std::string::npos) << shown;
    EXPECT_LT(std::stoi(shown.substr(at + 8)), 200) << shown;
    key("Space");
    ASSERT_TRUE(wait_gone("Search argument?"));
    quit();
}
