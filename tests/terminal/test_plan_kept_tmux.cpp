// A plan is never lost, in a real terminal: the save question before a changed route is
// given up, the recovery file after a SIGTERM, a saved route that comes back at its own
// altitude, undo and redo, and the dialogs and keys a pilot reaches for first.
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/terminal/tmux_session.h"

namespace {

constexpr char QUESTION[] = "Route changed. Save it?";
constexpr char RECOVER[] = "The route of the last session was not saved.  Recover it?";

class PlanKeptTmux : public TmuxSession {
  protected:
    void SetUp() override {
        TmuxSession::SetUp();
        if (IsSkipped()) return;
        std::filesystem::copy(ZELM_SAMPLE_DB, work, std::filesystem::copy_options::recursive);
        start(100, 30);
    }
    void start_planner() {
        run_zelm();
        ASSERT_TRUE(wait_planner_screen()) << dump(screen());
    }
    // F6 with these fixes; the route there before, if any, counts as saved.
    void enter_route(const std::vector<std::string>& fixes, const std::string& last_row) {
        key("F6");
        ASSERT_TRUE(wait_for(" 1.  Fix:")) << dump(screen());
        for (const std::string& f : fixes) {
            type(f);
            key("Enter");
        }
        key("Enter");
        ASSERT_TRUE(wait_for(last_row)) << dump(screen());
    }
    void answer(const std::string& text) {
        type(text);
        key("Enter");
    }
    // A SIGTERM to the planner running in the pane, which then ends.
    void terminate_planner() {
        const pid_t pid = pane_child();
        ASSERT_GT(pid, 0);
        ASSERT_EQ(::kill(pid, SIGTERM), 0);
        ASSERT_TRUE(wait_for("zelm-status=")) << dump(screen());
    }
    // A clean screen, so that the next exit status is the only one; then the planner
    // again, taking the route it offers back.
    void restart_and_recover() {
        type("clear");
        key("Enter");
        ASSERT_TRUE(wait_gone("zelm-status="));
        run_zelm();
        ASSERT_TRUE(wait_for(RECOVER)) << dump(screen());
        answer("y");
        ASSERT_TRUE(wait_for("KSNS  A")) << dump(screen());
    }
    // The route rows of the route window (screen rows 3-20), blanks cut.
    std::vector<std::string> route_rows() {
        Screen s = screen();
        std::vector<std::string> rows;
        for (std::size_t r = 3; r < 21 && r < s.size(); ++r) rows.push_back(s[r]);
        return rows;
    }
};

// F6 on a changed route asks; Esc keeps the route. Alt-X asks; No ends the planner, and
// the next start offers nothing, for nothing is left to recover.
TEST_F(PlanKeptTmux, ChangedRouteIsAskedForAndNoEndsWithNothingToRecover) {
    ASSERT_NO_FATAL_FAILURE(start_planner());
    ASSERT_NO_FATAL_FAILURE(enter_route({"KSFO", "KSNS"}, "KSNS  A"));
    // The status line marks the route changed.
    EXPECT_TRUE(wait_until([](const Screen& s) {
        return s.size() > 1 && s[1].find("<NEW>       *") != std::string::npos;
    })) << dump(last_screen);
    key("F6");
    ASSERT_TRUE(wait_for(QUESTION)) << dump(screen());
    key("Escape");
    ASSERT_TRUE(wait_gone(QUESTION)) << dump(screen());
    EXPECT_TRUE(shows("KSNS  A")) << dump(screen());
    EXPECT_FALSE(shows(" 1.  Fix:"));

    key("M-x");
    ASSERT_TRUE(wait_for(QUESTION)) << dump(screen());
    answer("n");
    ASSERT_EQ(wait_exit_status(), 0) << dump(last_screen);
    EXPECT_FALSE(std::filesystem::exists(work + "/ZELM.RCV"));

    ASSERT_NO_FATAL_FAILURE(start_planner());
    settle();
    EXPECT_FALSE(shows(RECOVER)) << dump(last_screen);
    key("M-x");
    ASSERT_EQ(wait_exit_status(), 0) << dump(last_screen);
}

// A SIGTERM to the planner with a changed route: the next start offers it back, with its
// points.
TEST_F(PlanKeptTmux, RouteOfASigtermIsOfferedBack) {
    ASSERT_NO_FATAL_FAILURE(start_planner());
    ASSERT_NO_FATAL_FAILURE(enter_route({"KSFO", "SFO", "KSNS"}, "KSNS  A"));
    ASSERT_NO_FATAL_FAILURE(terminate_planner());
    EXPECT_TRUE(std::filesystem::exists(work + "/ZELM.RCV"));
    // The question stands over the key bar as soon as the screen is up.
    ASSERT_NO_FATAL_FAILURE(restart_and_recover());
    const auto rows = route_rows();
    // Each row starts with the frame's "│", three bytes of UTF-8.
    EXPECT_EQ(rows[0].compare(3, 5, "KSFO "), 0) << dump(last_screen);
    EXPECT_EQ(rows[1].compare(3, 5, "SFO  "), 0) << dump(last_screen);
    // Still changed: Alt-X asks.
    key("M-x");
    ASSERT_TRUE(wait_for(QUESTION)) << dump(screen());
    answer("n");
    ASSERT_EQ(wait_exit_status(), 0) << dump(last_screen);
}

// A SIGTERM in the middle of F6, two points typed and the third prompt waiting: the
// points entered so far are written by the signal and offered back.
TEST_F(PlanKeptTmux, RouteInTheMiddleOfEntryIsWrittenByTheSignal) {
    ASSERT_NO_FATAL_FAILURE(start_planner());
    key("F6");
    ASSERT_TRUE(wait_for(" 1.  Fix:"));
    answer("KSFO");
    ASSERT_TRUE(wait_for(" 2.  Fix:")) << dump(screen());
    answer("KSNS");
    ASSERT_TRUE(wait_for(" 3.  Fix:")) << dump(screen());
    EXPECT_FALSE(std::filesystem::exists(work + "/ZELM.RCV"));
    ASSERT_NO_FATAL_FAILURE(terminate_planner());
    ASSERT_TRUE(std::filesystem::exists(work + "/ZELM.RCV"));
    ASSERT_NO_FATAL_FAILURE(restart_and_recover());
    EXPECT_EQ(route_rows()[0].compare(3, 5, "KSFO "), 0) << dump(last_screen);
    quit_planner();
    ASSERT_EQ(wait_exit_status(), 0) << dump(last_screen);
}

// Saved at 11,500 ft, loaded in the next run: the status line and the printed plan say
// 11,500, not the altitude in force at the start.
TEST_F(PlanKeptTmux, LoadedRouteFliesItsOwnAltitude) {
    ASSERT_NO_FATAL_FAILURE(start_planner());
    key("M-a");
    ASSERT_TRUE(wait_for("Operating altitude<"));
    answer("11500");
    ASSERT_TRUE(wait_for("True airspeed(TAS)<"));
    answer("123");
    ASSERT_TRUE(wait_for("Cruise fuel burn<"));
    answer("9.5");
    ASSERT_TRUE(wait_for("Alt 11500")) << dump(screen());
    ASSERT_NO_FATAL_FAILURE(enter_route({"KSFO", "KLAS"}, "KLAS  A"));
    key("F2");
    ASSERT_TRUE(wait_for("Name <KSFOKLAS.ROU>:")) << dump(screen());
    key("Enter");
    ASSERT_TRUE(wait_for("Saved")) << dump(screen());
    quit_planner();
    ASSERT_EQ(wait_exit_status(), 0) << dump(last_screen);

    ASSERT_NO_FATAL_FAILURE(start_planner());
    EXPECT_FALSE(shows("Alt 11500"));
    key("F3");
    ASSERT_TRUE(wait_for("Name:")) << dump(screen());
    answer("KSFOKLAS");
    ASSERT_TRUE(wait_for("KLAS  A")) << dump(screen());
    ASSERT_TRUE(wait_for("Alt 11500")) << dump(screen());
    EXPECT_TRUE(shows("123kt  9.5/h")) << dump(last_screen);
    key("M-l");
    ASSERT_TRUE(wait_until([&](const Screen&) {
        return read_file(work + "/printlog.lst").find("Altitude: 11500 feet.") != std::string::npos;
    })) << read_file(work + "/printlog.lst");
    quit_planner();
    ASSERT_EQ(wait_exit_status(), 0) << dump(last_screen);
}

// Ctrl-Y, F4 and F7 are undone to the route exactly as it was shown, and redone.
TEST_F(PlanKeptTmux, UndoAndRedoOfDeleteRoutingAndStrip) {
    ASSERT_NO_FATAL_FAILURE(start_planner());
    key("M-a");
    ASSERT_TRUE(wait_for("Operating altitude<"));
    answer("9000");
    key("Enter");
    key("Enter");
    ASSERT_TRUE(wait_for("Alt  9000"));
    ASSERT_NO_FATAL_FAILURE(enter_route({"SFO", "SNS", "KMRY"}, "KMRY  A"));
    const auto start = route_rows();
    const std::string status = row(1);

    key("F4");  // on SFO: the chain to SNS
    ASSERT_TRUE(wait_for("OSI  *")) << dump(screen());
    const auto routed = route_rows();
    key("F7");
    ASSERT_TRUE(wait_gone("OSI  *")) << dump(screen());
    const auto stripped = route_rows();
    key("End");
    key("C-y");
    ASSERT_TRUE(wait_until([&](const Screen&) { return route_rows() != stripped; }));
    const auto deleted = route_rows();

    const std::vector<std::vector<std::string>> back = {stripped, routed, start};
    for (const auto& expected : back) {
        key("M-z");
        ASSERT_TRUE(wait_until([&](const Screen&) { return route_rows() == expected; }))
            << dump(last_screen);
    }
    EXPECT_EQ(row(1).substr(0, 64).substr(11), status.substr(0, 64).substr(11));
    const std::vector<std::vector<std::string>> again = {routed, stripped, deleted};
    for (const auto& expected : again) {
        key("M-q");
        ASSERT_TRUE(wait_until([&](const Screen&) { return route_rows() == expected; }))
            << dump(last_screen);
    }
    quit_planner();
    ASSERT_EQ(wait_exit_status(), 0) << dump(last_screen);
}

// Esc and then the letter, typed by hand with a pause between, is still Alt-X.
TEST_F(PlanKeptTmux, EscThenLetterTypedByHandIsAnAltKey) {
    ASSERT_NO_FATAL_FAILURE(start_planner());
    key("Escape");
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    type("x");
    ASSERT_EQ(wait_exit_status(), 0) << dump(last_screen);
}

// ESCDELAY shortens the wait: with 20 ms, Esc and a letter 120 ms later are two keys,
// and the planner goes on.
TEST_F(PlanKeptTmux, EscDelayComesFromTheEnvironment) {
    type("ESCDELAY=20 " + zelm + "; echo zelm-status=$?");
    key("Enter");
    ASSERT_TRUE(wait_planner_screen()) << dump(screen());
    key("Escape");
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    type("x");
    // Still running: F1 after them opens the help screen.
    key("F1");
    ASSERT_TRUE(wait_for("Function keys")) << dump(screen());
    EXPECT_FALSE(shows("zelm-status=")) << dump(last_screen);
    key("M-x");
    ASSERT_EQ(wait_exit_status(), 0) << dump(last_screen);
}

// "KW" after KPAO lists the airports that begin with KW, KWANG among them.
TEST_F(PlanKeptTmux, PrefixListsEveryIdentifier) {
    ASSERT_NO_FATAL_FAILURE(start_planner());
    key("F6");
    ASSERT_TRUE(wait_for(" 1.  Fix:"));
    answer("KPAO");
    ASSERT_TRUE(wait_for(" 2.  Fix:")) << dump(screen());
    answer("KW");
    ASSERT_TRUE(wait_for("Multiple database hits")) << dump(screen());
    for (const char* id : {"KWANG", "KWHP", "KWJF", "KWLW", "KWMC", "KWVI"})
        EXPECT_TRUE(shows(id)) << id << "\n" << dump(last_screen);
    // Esc leaves the list: nothing was chosen, which the box says; Esc closes it too.
    key("Escape");
    ASSERT_TRUE(wait_for("Fix not found or known")) << dump(screen());
    key("Escape");
    ASSERT_TRUE(wait_gone("<Ctl-Z to continue>")) << dump(screen());
    key("Escape");
    ASSERT_TRUE(wait_for("KPAO  A")) << dump(screen());
    quit_planner();
    ASSERT_EQ(wait_exit_status(), 0) << dump(last_screen);
}

// Alt-D without the form names the file it looked for; the question window's corners are
// corners; Home and End reach the first and last waypoint.
TEST_F(PlanKeptTmux, FormFileNamedCornersAndHomeEnd) {
    ASSERT_NO_FATAL_FAILURE(start_planner());
    ASSERT_NO_FATAL_FAILURE(enter_route({"KSFO", "SFO", "SNS", "KMRY"}, "KMRY  A"));
    key("M-d");
    ASSERT_TRUE(wait_for("Form file zelmduat.frm: No such file or directory")) << dump(screen());
    key("Enter");  // the box closes on Enter too
    ASSERT_TRUE(wait_gone("Form file")) << dump(screen());

    key("M-t");
    ASSERT_TRUE(wait_for("True airspeed(TAS)<")) << dump(screen());
    const Screen asked = last_screen;
    // The window of the question stands at screen column 20, row 10.
    EXPECT_EQ(asked[9].substr(asked[9].find("┌")).substr(0, 3), "┌") << dump(asked);
    EXPECT_NE(asked[9].find("┐"), std::string::npos) << dump(asked);
    EXPECT_EQ(asked[9].find("┬"), std::string::npos) << dump(asked);
    key("Escape");
    ASSERT_TRUE(wait_gone("True airspeed(TAS)<"));

    // F10's prompt numbers the point after the waypoint under the cursor: 5 after the
    // fourth, KMRY, and 2 after the first.
    key("End");
    key("F10");
    ASSERT_TRUE(wait_for("Route entry")) << dump(screen());
    EXPECT_TRUE(wait_for(" 5.  ")) << dump(last_screen);
    key("Escape");
    ASSERT_TRUE(wait_gone("Route entry"));
    key("Home");
    key("F10");
    ASSERT_TRUE(wait_for(" 2.  ")) << dump(screen());
    key("Escape");
    ASSERT_TRUE(wait_gone("Route entry"));
    quit_planner();
    ASSERT_EQ(wait_exit_status(), 0) << dump(last_screen);
}

}  // namespace
