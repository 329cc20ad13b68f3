// The key loop and the menus in a real terminal, on a copy of the sample database:
// "/" and a walk through the menus, the help screen and the key that closes it, Alt-X.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/terminal/tmux_session.h"

namespace {

class Menus : public TmuxSession {
 protected:
  // The planner on a copy of the sample database, its screen up.
  void start_planner() {
    std::filesystem::copy(ZELM_SAMPLE_DB, work, std::filesystem::copy_options::recursive);
    start(100, 30);
    type(zelm + "; echo zelm-status=$?");
    key("Enter");
    ASSERT_TRUE(wait_for("F10/ADD"));
  }
  // The 80 columns of screen row `row` (from 0) as the terminal shows them.
  std::string row(int r) {
    auto lines = screen();
    return r < int(lines.size()) ? lines[r] : std::string();
  }
};

}  // namespace

TEST_F(Menus, SlashWalksTheMenusF1ShowsHelpAltXEnds) {
  start_planner();
  auto start = screen();

  // The main menu at the top-left corner, in a double frame.
  type("/");
  ASSERT_TRUE(wait_for("Airway operations"));
  EXPECT_EQ(row(1).rfind(" ╔═════════════════╗", 0), 0u) << row(1);
  // Column 0 of rows 2 and below is the route window's frame (a 3-byte glyph).
  EXPECT_EQ(row(2).find("║Airway operations║"), 3u) << row(2);
  EXPECT_EQ(row(10).find("║Quit             ║"), 3u) << row(10);

  // Down and Enter open "Configuration" one row and column further; Esc closes it.
  key("Down");
  key("Enter");
  ASSERT_TRUE(wait_for("Change configuration"));
  EXPECT_EQ(row(4).find("║║Save configuration  ║"), 3u) << row(4);
  key("Escape");
  ASSERT_TRUE(wait_gone("Change configuration"));

  // Letters: "R" opens "Route options", "M" after Esc "Miscellaneous".
  type("r");
  ASSERT_TRUE(wait_for("Longitudinal crossings"));
  EXPECT_NE(row(4).find("Remove waypoint"), std::string::npos) << row(4);
  key("Escape");
  ASSERT_TRUE(wait_gone("Longitudinal crossings"));
  type("M");
  ASSERT_TRUE(wait_for("Find airport using name"));
  key("Escape");
  ASSERT_TRUE(wait_gone("Find airport using name"));
  key("Escape");
  ASSERT_TRUE(wait_gone("Airway operations"));
  EXPECT_EQ(screen(), start);

  // F1: the help screen; the key that closes it is a key of its own ("/").
  key("F1");
  ASSERT_TRUE(wait_for("Function keys"));
  EXPECT_NE(row(4).find("ALT-A Enter new altitude"), std::string::npos) << row(4);
  EXPECT_NE(row(4).find("CTRL-Y Delete line"), std::string::npos) << row(4);
  EXPECT_NE(row(20).find("4     Weather information page"), std::string::npos) << row(20);
  type("/");
  ASSERT_TRUE(wait_gone("Function keys"));
  ASSERT_TRUE(wait_for("Airway operations"));
  key("Escape");
  ASSERT_TRUE(wait_gone("Airway operations"));
  EXPECT_EQ(screen(), start);

  key("M-x");
  ASSERT_TRUE(wait_for("zelm-status=0"));
  EXPECT_FALSE(shows("ZELM"));
}
