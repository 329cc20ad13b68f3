// The airway commands on the headless screen with scripted keys: Alt-E and its
// messages, and the two listings of the "Airway operations" menu.
#include "planner/commands/airway_commands.h"
#include "planner/commands/airway_edit.h"
#include "planner/shell/commands.h"
#include "planner/shell/main_loop.h"
#include "tests/routing/test_airway_fixture.h"

namespace {

// Every screen row from `first` to `last` (counted from 0), right-trimmed.
std::vector<std::string> rows(int first, int last) {
    std::vector<std::string> out;
    for (int r = first; r <= last; ++r) {
        std::string line = screen_text(0, r, 80);
        line.erase(line.find_last_not_of(' ') + 1);
        out.push_back(line);
    }
    return out;
}

bool shows(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

// Runs a command until the key script runs out, so that its windows are still shown.
template <typename F>
void run_until_keys_run_out(F command) {
    EXPECT_THROW(command(), key_script_exhausted);
}

TEST_F(AirwayTest, ExpandCommandExpandsTheCurrentLeg) {
    add("SFO");
    add("SNS", "V25");
    add("KSBP");
    route_cursor = 0;
    command_run(cmd_expand_airway);  // no message: no key needed
    EXPECT_EQ(idents(), (std::vector<std::string>{"SFO", "OSI*", "SAPID*", "SANTY*", "MOVER*",
                                                  "SNS", "KSBP"}));
    EXPECT_EQ(key_script_left(), 0u);
}

TEST_F(AirwayTest, ExpandCommandShowsWhatWentWrong) {
    struct failing_leg {
        const char* via;
        const char* end;
        const char* message;
        std::vector<std::string> after;
    };
    const failing_leg cases[] = {
        {"", "PRB", "Route is direct", {"SFO", "PRB"}},
        {"V27", "PRB", "Start wpt not on airway", {"SFO", "PRB"}},
        {"V25", "ENI", "End wpt not on airway", {"SFO", "ENI"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        route_reset();
        win_reset();
        add("SFO");
        add(c.end, c.via);
        route_cursor = 0;
        run_until_keys_run_out([] { command_run(cmd_expand_airway); });
        EXPECT_TRUE(shows(rows(22, 24), c.message));
        EXPECT_TRUE(shows(rows(22, 24), "<Ctl-Z to continue>"));
        EXPECT_EQ(idents(), c.after);
    }
    // Ctrl-Z closes the box and the command ends.
    route_reset();
    win_reset();
    add("SFO");
    add("PRB");
    key_script({KEY_CTRL_Z});
    command_run(cmd_expand_airway);
    EXPECT_FALSE(shows(rows(22, 24), "Route is direct"));
}

TEST_F(AirwayTest, ExpandCommandOnAComputedPointOnlyBeeps) {
    add("SFO");
    ASSERT_EQ(route_open_slot(0), 0);
    field_set(route_wpt[1].ident, "**TOC");
    field_set(route_wpt[1].fac, "*TC");
    add("PRB", "V25");
    route_cursor = 1;
    command_run(cmd_expand_airway);  // an expansion from the computed point would fail with a box
    EXPECT_EQ(route_count, 3);
    EXPECT_EQ(std::string(route_wpt[1].ident, 5), "**TOC");
}

TEST_F(AirwayTest, DisplayAirwayListsItsNodes) {
    key_script_text("zzz\r");
    key_script_text("q15\r");
    key_script({'x', 'x', 'x', 'x', 'x', 'x'});  // after the header and each fix
    run_until_keys_run_out([] { command_run(cmd_display_airway); });
    const auto shown = rows(3, 20);
    EXPECT_TRUE(shows(shown, "List fixes on airway"));
    EXPECT_TRUE(shows(shown, "Unknown airway."));
    EXPECT_TRUE(shows(shown, "Header -- Q15    0"));
    EXPECT_TRUE(shows(shown, "Data -- DOVEE I 18000 18000 45000  116    1   0"));
    EXPECT_TRUE(shows(shown, "Data -- BIKKR I 18000 18000 45000   47    2   0"));
    EXPECT_TRUE(shows(shown, "Data -- DOBNE I 18000 18000 45000   20    3   0"));
    EXPECT_TRUE(shows(shown, "Data -- LOMIA I     0     0     0    0    5   0"));
    EXPECT_TRUE(shows(shown, "---LAST FIX---"));

    // Esc after a line returns to the prompt; an empty entry leaves and closes the window.
    win_reset();
    video_reset();
    key_script_text("v25\r");
    key_script({'x', KEY_ESC});
    key_script_text("\r");
    command_run(cmd_display_airway);
    EXPECT_EQ(win_top(), nullptr);
    EXPECT_EQ(key_script_left(), 0u);
}

TEST_F(AirwayTest, FixAirwayUsageListsTenNamesALine) {
    key_script_text("nosuch\r");
    key_script_text("oak\r");
    run_until_keys_run_out([] { command_run(cmd_fix_airway_usage); });
    const auto shown = rows(3, 20);
    EXPECT_TRUE(shows(shown, "List airways of the which fix is a member"));
    EXPECT_TRUE(shows(shown, "Unknown fix"));
    EXPECT_TRUE(
        shows(shown, " C1173O J1     J110   J3     J32    J58    J80    J84    J94    V107"));
    EXPECT_TRUE(shows(shown, " V109   V195   V244   V28    V301   V392   V6"));
    EXPECT_TRUE(shows(shown, "---END OF LIST---"));

    win_reset();
    video_reset();
    key_script_text("kSfo\r");  // an airport on no airway: an empty list
    key_script({'x', KEY_ESC});
    command_run(cmd_fix_airway_usage);
    EXPECT_EQ(win_top(), nullptr);
}

}  // namespace

namespace {

const cmd_entry* hot_key_command(uint16_t key) {
    return find_hot_key(key, command_list);
}

// The command of the menu entry `text` anywhere in the menu tree, null when none.
const cmd_entry* menu_command(const menu_item* menu, const std::string& text) {
    for (const menu_item* m = menu; m->text[0] != '\0'; ++m) {
        if (m->submenu) {
            if (const cmd_entry* c = menu_command(m->submenu, text)) return c;
        } else if (text == m->text) {
            return m->cmd;
        }
    }
    return nullptr;
}

TEST(AirwayBindings, KeysAndMenuEntriesRunTheAirwayCommands) {
    EXPECT_EQ(hot_key_command(KEY_ALT_E), &cmd_expand_airway);
    EXPECT_EQ(hot_key_command(KEY_F7), &cmd_strip_route);
    EXPECT_EQ(hot_key_command(KEY_ALT_Y), &cmd_strip_redundant);
    EXPECT_EQ(menu_command(main_menu, "Strip route"), &cmd_strip_route);
    EXPECT_EQ(menu_command(main_menu, "Display airway"), &cmd_display_airway);
    EXPECT_EQ(menu_command(main_menu, "Fix airway usage"), &cmd_fix_airway_usage);
}

}  // namespace
