// The key loop and the menus in a real terminal, on a copy of the sample database:
// "/" and a walk through the menus, the help screen and the key that closes it, Alt-X.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/terminal/tmux_session.h"

namespace {

class Menus : public TmuxSession {
  protected:
    // Waits until screen row `r` (from 0) holds `text` starting at byte `at`, or anywhere
    // when `at` is npos. The rows below the text a test waited for may still be on their
    // way to the terminal.
    testing::AssertionResult row_shows(int r, const std::string& text,
                                       size_t at = std::string::npos) {
        auto holds = [&](const Screen& s) {
            if (r >= int(s.size())) return false;
            size_t found = s[r].find(text);
            return at == std::string::npos ? found != std::string::npos : found == at;
        };
        if (wait_until(holds)) return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "row " << r << " is \"" << (r < int(last_screen.size()) ? last_screen[r] : "")
               << "\", not \"" << text << "\"";
    }
    // Waits until the screen is `expected` again.
    testing::AssertionResult screen_is(const Screen& expected) {
        if (wait_until([&](const Screen& s) { return s == expected; }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << dump(last_screen) << "instead of\n" << dump(expected);
    }
};

}  // namespace

TEST_F(Menus, SlashWalksTheMenusF1ShowsHelpAltXEnds) {
    start_sample_planner();
    auto start = screen();

    // The main menu at the top-left corner, in a double frame.
    type("/");
    ASSERT_TRUE(wait_for("Airway operations"));
    EXPECT_TRUE(row_shows(1, " ╔═════════════════╗", 0));
    // Column 0 of rows 2 and below is the route window's frame (a 3-byte glyph).
    EXPECT_TRUE(row_shows(2, "║Airway operations║", 3));
    EXPECT_TRUE(row_shows(10, "║Quit             ║", 3));

    // Down and Enter open "Configuration" one row and column further; Esc closes it.
    key("Down");
    key("Enter");
    ASSERT_TRUE(wait_for("Change configuration"));
    EXPECT_TRUE(row_shows(4, "║║Save configuration  ║", 3));
    key("Escape");
    ASSERT_TRUE(wait_gone("Change configuration"));

    // Letters: "R" opens "Route options", "M" after Esc "Miscellaneous".
    type("r");
    ASSERT_TRUE(wait_for("Longitudinal crossings"));
    EXPECT_TRUE(row_shows(4, "Remove waypoint"));
    key("Escape");
    ASSERT_TRUE(wait_gone("Longitudinal crossings"));
    type("M");
    ASSERT_TRUE(wait_for("Find airport using name"));
    key("Escape");
    ASSERT_TRUE(wait_gone("Find airport using name"));
    key("Escape");
    ASSERT_TRUE(wait_gone("Airway operations"));
    EXPECT_TRUE(screen_is(start));

    // F1: the help screen; the key that closes it is a key of its own ("/").
    key("F1");
    ASSERT_TRUE(wait_for("Function keys"));
    EXPECT_TRUE(row_shows(4, "ALT-A Enter new altitude"));
    EXPECT_TRUE(row_shows(4, "CTRL-Y Delete line"));
    EXPECT_TRUE(row_shows(20, "4     Weather information page"));
    type("/");
    ASSERT_TRUE(wait_gone("Function keys"));
    ASSERT_TRUE(wait_for("Airway operations"));
    key("Escape");
    ASSERT_TRUE(wait_gone("Airway operations"));
    EXPECT_TRUE(screen_is(start));

    key("M-x");
    ASSERT_NE(wait_exit_status(), -1) << dump(last_screen);
    EXPECT_TRUE(shows("zelm-status=0")) << dump(last_screen);
    EXPECT_FALSE(shows("ZELM"));
}
