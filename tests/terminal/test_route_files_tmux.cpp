// Route files and the shell in a real terminal: a route saved with F2 comes back with F3
// in a planner started again, and Ctrl-D hands the terminal to a shell and takes it back
// with the screen as it was.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/terminal/tmux_session.h"

namespace {

class RouteFilesTmux : public TmuxSession {
  protected:
    void start_planner() {
        run_zelm();
        ASSERT_TRUE(wait_planner_screen()) << dump(screen());
    }
    void enter_route() {
        key("F6");
        ASSERT_TRUE(wait_for(" 1.  Fix:"));
        for (const char* ident : {"KSFO", "SFO", "KSNS"}) {
            type(ident);
            key("Enter");
        }
        key("Enter");
        ASSERT_TRUE(wait_for("KSNS  A")) << dump(screen());
    }
    // The distances of the status line ("  36.5/  40.2") and the route window's rows.
    std::vector<std::string> route_rows() {
        Screen s = screen();
        std::vector<std::string> rows;
        if (s.size() < 22) return rows;
        std::size_t slash = s[1].find('/');
        rows.push_back(slash == std::string::npos || slash < 6 ? "" : s[1].substr(slash - 6, 13));
        for (int r = 3; r < 21; ++r) rows.push_back(s[std::size_t(r)]);
        return rows;
    }
    void SetUp() override {
        TmuxSession::SetUp();
        if (IsSkipped()) return;
        std::filesystem::copy(ZELM_SAMPLE_DB, work, std::filesystem::copy_options::recursive);
        start(100, 30);
    }
};

TEST_F(RouteFilesTmux, SavedRouteLoadsInTheNextRunWithTheSameDistances) {
    ASSERT_NO_FATAL_FAILURE(start_planner());
    ASSERT_NO_FATAL_FAILURE(enter_route());
    std::vector<std::string> before = route_rows();
    ASSERT_FALSE(before.empty() || before[0].empty()) << dump(screen());

    key("F2");
    ASSERT_TRUE(wait_for("Name <KSFOKSNS.ROU>:")) << dump(screen());
    key("Enter");
    ASSERT_TRUE(wait_for("Rt KSFOKSNS.ROU")) << dump(screen());
    EXPECT_TRUE(std::filesystem::exists(work + "/KSFOKSNS.ROU"));
    quit_planner();
    ASSERT_EQ(wait_exit_status(), 0) << dump(last_screen);

    ASSERT_NO_FATAL_FAILURE(start_planner());
    EXPECT_FALSE(shows("KSNS  A"));
    key("F3");
    ASSERT_TRUE(wait_for("Name:")) << dump(screen());
    type("ksfoksns.rou");
    key("Enter");
    ASSERT_TRUE(wait_for("KSNS  A")) << dump(screen());
    ASSERT_TRUE(wait_for("Rt KSFOKSNS.ROU")) << dump(screen());
    std::vector<std::string> after = route_rows();
    ASSERT_EQ(after.size(), before.size());
    // The same rows with the same values; the top of climb is no longer marked as
    // inserted, as after every load.
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i].find("**TOC") != std::string::npos) continue;
        EXPECT_EQ(after[i], before[i]) << i << "\n" << dump(last_screen);
    }
    quit_planner();
    ASSERT_EQ(wait_exit_status(), 0);
}

TEST_F(RouteFilesTmux, ShellAndBackLeavesTheScreenAsItWas) {
    ASSERT_NO_FATAL_FAILURE(start_planner());
    ASSERT_NO_FATAL_FAILURE(enter_route());
    settle();
    Screen before = last_screen;

    key("C-d");
    ASSERT_TRUE(wait_gone("KSNS  A")) << dump(screen());
    type("echo shell-was-here-$((6*7))");
    key("Enter");
    ASSERT_TRUE(wait_for("shell-was-here-42")) << dump(screen());
    type("exit");
    key("Enter");
    ASSERT_TRUE(wait_planner_screen()) << dump(screen());
    ASSERT_TRUE(wait_for("KSNS  A"));
    EXPECT_EQ(dump(last_screen), dump(before));

    // The database is open again: the station list looks records up.
    key("C-w");
    ASSERT_TRUE(wait_for("Closest weather reporting")) << dump(screen());
    ASSERT_TRUE(wait_for("SA:  SFO")) << dump(screen());
    key("Enter");
    ASSERT_TRUE(wait_gone("Closest weather reporting"));
    quit_planner();
    ASSERT_EQ(wait_exit_status(), 0) << dump(last_screen);
    // The shell's output stays on the terminal's own screen after the planner ends.
    EXPECT_TRUE(shows("shell-was-here-42")) << dump(screen());
}

}  // namespace
