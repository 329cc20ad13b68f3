// Pop-up menus, hot-key lookup and the command tables, with scripted keys on the
// headless screen. A script that runs out leaves the menus open, so the screen can be
// read in the middle of a choice.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "formats/config.h"
#include "planner/commands/airway_edit.h"
#include "planner/commands/config_command.h"
#include "planner/commands/config_editor.h"
#include "planner/commands/exit_command.h"
#include "planner/commands/help_screen.h"
#include "planner/commands/history_commands.h"
#include "planner/commands/search_commands.h"
#include "planner/commands/toggles.h"
#include "planner/screen/menu.h"
#include "planner/screen/window.h"
#include "planner/shell/commands.h"
#include "planner/shell/startup.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/video.h"
#include "tests/screen/test_input_fixture.h"

namespace {

// Scheme 6 of a menu: text and bar attributes.
constexpr uint8_t MENU_TEXT = 0x1E;
constexpr uint8_t MENU_BAR = 0x5E;

// Distinct commands for menus of the tests' own.
cmd_result nothing() {
    return CMD_UNCHANGED;
}
const cmd_entry entry_a = {
    .name = "a",
    .keys = {0, 0},
    .label = "Avocado",
    .exec = nothing,
    .flags = 0,
};
const cmd_entry entry_b = {
    .name = "b",
    .keys = {0, 0},
    .label = "Banana",
    .exec = nothing,
    .flags = 0,
};
const cmd_entry entry_c = {
    .name = "c",
    .keys = {0, 0},
    .label = "Cherry",
    .exec = nothing,
    .flags = 0,
};
const cmd_entry entry_hot = {
    .name = "hot",
    .keys = {KEY_F1, 0},
    .label = nullptr,
    .exec = nothing,
    .flags = 0,
};
const cmd_entry* const cmd_a = &entry_a;
const cmd_entry* const cmd_b = &entry_b;
const cmd_entry* const cmd_c = &entry_c;
const cmd_entry* const cmd_hot = &entry_hot;

const menu_item sub_menu[] = {
    {"Xray", nullptr, cmd_c},
    {"", nullptr, nullptr},
};
// "A" has two initials: a submenu first, then a command.
const menu_item test_menu[] = {
    {"Apple", sub_menu, nullptr}, {"Banana", nullptr, cmd_b}, {"Avocado", nullptr, cmd_a},
    {"Cherry", nullptr, cmd_c},   {"", nullptr, nullptr},
};
const cmd_entry* const test_keys[] = {cmd_hot, nullptr};

using command = const cmd_entry*;

class Menu : public HeadlessScreen {
  protected:
    // Runs a menu at (2, 2) on `keys`; the command it returns.
    static command run(std::initializer_list<uint16_t> keys, const menu_item* items = main_menu,
                       cmd_list table = command_list) {
        key_script(keys);
        command result = run_menu(2, 2, items, table);
        EXPECT_EQ(key_script_left(), 0u);
        return result;
    }
    // Runs a menu until the keys run out, leaving it open on the screen.
    static void open(std::initializer_list<uint16_t> keys, const menu_item* items = main_menu) {
        key_script(keys);
        EXPECT_THROW(run_menu(2, 2, items, command_list), key_script_exhausted);
    }
    // The screen row (from 0) that holds the bar, looking down column `col` at `rows`.
    static int bar_row(int col, int first_row, int rows) {
        int found = -1;
        for (int r = first_row; r < first_row + rows; ++r) {
            if (screen_attr(col, r) == MENU_BAR) {
                EXPECT_EQ(found, -1) << "two bars";
                found = r;
            } else {
                EXPECT_EQ(screen_attr(col, r), MENU_TEXT) << "row " << r;
            }
        }
        return found;
    }
};

// A submenu of the main menu by its text.
const menu_item* submenu(const char* text) {
    for (const menu_item* m = main_menu; m->text[0]; ++m)
        if (std::strcmp(m->text, text) == 0) return m->submenu;
    return nullptr;
}

// The command of an entry of a submenu of the main menu.
command entry(const char* menu, const char* text) {
    const menu_item* items = submenu(menu);
    for (; items && items->text[0]; ++items)
        if (std::strcmp(items->text, text) == 0) return items->cmd;
    ADD_FAILURE() << menu << " / " << text << " not found";
    return nullptr;
}

}  // namespace

TEST_F(Menu, MainMenuOpensAtTheTopLeftInADoubleFrameWithTheBarOnTheFirstItem) {
    open({});
    // 9 items, the longest "Airway operations": 11 x 19 from screen (1, 1), counted from 0.
    EXPECT_EQ(screen_text(1, 1, 19), "\xC9" + std::string(17, '\xCD') + "\xBB");
    EXPECT_EQ(screen_text(1, 2, 19),
              "\xBA"
              "Airway operations"
              "\xBA");
    EXPECT_EQ(screen_text(1, 10, 19),
              "\xBA"
              "Quit             "
              "\xBA");
    EXPECT_EQ(screen_text(1, 11, 19), "\xC8" + std::string(17, '\xCD') + "\xBC");
    EXPECT_EQ(screen_attr(1, 1), 0x07);
    EXPECT_EQ(bar_row(2, 2, 9), 2);
    EXPECT_EQ(bar_row(18, 2, 9), 2);
    EXPECT_EQ(video_bell_count(), 0u);
}

TEST_F(Menu, EscClosesTheMenuAndPutsTheScreenBack) {
    std::vector<uint16_t> before(std::begin(video_cells), std::end(video_cells));
    EXPECT_EQ(run({KEY_DOWN, KEY_ESC}), nullptr);
    EXPECT_EQ(std::vector<uint16_t>(std::begin(video_cells), std::end(video_cells)), before);
    EXPECT_EQ(win_top(), nullptr);
    EXPECT_EQ(video_bell_count(), 0u);
}

// Up on the first item and Down on the last do nothing; no wrap, no beep.
TEST_F(Menu, BarStopsAtBothEnds) {
    struct {
        std::initializer_list<uint16_t> keys;
        int row;
    } cases[] = {
        {{KEY_UP}, 2},
        {{KEY_DOWN, KEY_UP, KEY_UP}, 2},
        {{KEY_DOWN, KEY_DOWN}, 4},
        {{KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN}, 10},
        {{KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN,
          KEY_DOWN},
         10},
    };
    for (auto& c : cases) {
        reset();
        open(c.keys);
        EXPECT_EQ(bar_row(2, 2, 9), c.row);
        EXPECT_EQ(video_bell_count(), 0u);
    }
    // Down past the end, then Enter, chooses the last item ("Quit").
    reset();
    EXPECT_EQ(run({KEY_UP, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN,
                   KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER}),
              &cmd_exit);
}

TEST_F(Menu, InitialLetterOpensTheSubmenuOneRowAndColumnFurther) {
    for (uint16_t key : {uint16_t('A'), uint16_t('a')}) {
        reset();
        open({key});
        // "Airway operations": two items, the longest "Fix airway usage", from (2, 2).
        EXPECT_EQ(screen_text(2, 2, 18), "\xC9" + std::string(16, '\xCD') + "\xBB");
        EXPECT_EQ(screen_text(2, 3, 18),
                  "\xBA"
                  "Display airway  "
                  "\xBA");
        EXPECT_EQ(screen_text(2, 4, 18),
                  "\xBA"
                  "Fix airway usage"
                  "\xBA");
        EXPECT_EQ(bar_row(3, 3, 2), 3);
        // The parent stays below, its bar on the chosen item.
        EXPECT_EQ(screen_text(1, 10, 2),
                  "\xBA"
                  "Q");
    }
}

// Esc in a submenu reached by its letter goes on searching that letter and beeps when
// no item is left; reached with Enter it just returns to the parent.
TEST_F(Menu, EscInASubmenuBeepsOnlyAfterALetter) {
    struct {
        std::initializer_list<uint16_t> keys;
        unsigned bells;
    } cases[] = {
        {{'A', KEY_ESC}, 1},
        {{KEY_ENTER, KEY_ESC}, 0},
        {{'C', KEY_ESC}, 1},
        {{KEY_DOWN, KEY_ENTER, KEY_ESC}, 0},
    };
    for (auto& c : cases) {
        reset();
        open(c.keys);
        EXPECT_EQ(video_bell_count(), c.bells);
        // Only the main menu is open again.
        ASSERT_NE(win_top(), nullptr);
        EXPECT_EQ(win_top()->below, nullptr);
        EXPECT_EQ(screen_text(2, 3, 13), "Configuration");
    }
}

TEST_F(Menu, LettersTryEveryItemWithThatInitialInTableOrder) {
    struct {
        std::initializer_list<uint16_t> keys;
        command result;
        unsigned bells;
    } cases[] = {
        {{'a', 'x'}, cmd_c, 0},      // the submenu's own letter
        {{'a', KEY_ESC}, cmd_a, 0},  // Esc there: the next "A" item, Avocado
        {{'b'}, cmd_b, 0},
        {{'Z', 'c'}, cmd_c, 1},          // no item: a beep, the menu stays
        {{'1', KEY_F2, 'c'}, cmd_c, 2},  // neither item nor hot key
        {{KEY_F1}, cmd_hot, 0},          // a hot key
        {{'a', KEY_F1}, cmd_hot, 0},     // a hot key inside the submenu
    };
    for (auto& c : cases) {
        reset();
        EXPECT_EQ(run(c.keys, test_menu, test_keys), c.result);
        EXPECT_EQ(video_bell_count(), c.bells);
        EXPECT_EQ(win_top(), nullptr);
    }
    // Without a hot-key table F1 is just a key that beeps.
    reset();
    key_script({KEY_F1, 'b'});
    EXPECT_EQ(run_menu(2, 2, test_menu, nullptr), cmd_b);
    EXPECT_EQ(video_bell_count(), 1u);
}

TEST_F(Menu, HotKeyInASubmenuClosesEveryMenu) {
    std::vector<uint16_t> before(std::begin(video_cells), std::end(video_cells));
    EXPECT_EQ(run({'R', KEY_F1}), &cmd_help);
    EXPECT_EQ(win_top(), nullptr);
    EXPECT_EQ(std::vector<uint16_t>(std::begin(video_cells), std::end(video_cells)), before);
}

// "R" in Route options is "Remove waypoint" (the first R), "V" is "VOR routing
// calculation"; the entries run what their keys run.
TEST_F(Menu, RouteOptionsInitials) {
    EXPECT_EQ(run({'R', 'R'}), find_hot_key(KEY_CTRL_Y, command_list));
    reset();
    EXPECT_EQ(run({'R', 'V'}), find_hot_key(KEY_F4, command_list));
    EXPECT_EQ(win_top(), nullptr);
    reset();
    EXPECT_EQ(run({'R', KEY_UP, KEY_UP, KEY_ESC, 'R', KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN,
                   KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER}),
              find_hot_key(KEY_ALT_C, command_list));  // the eleventh: "Recalculate route"
}

TEST_F(Menu, FindHotKey) {
    struct {
        int key;
        command result;
    } cases[] = {
        {KEY_F1, &cmd_help},
        {KEY_ALT_H, &cmd_help},
        {KEY_ALT_X, &cmd_exit},
        {KEY_ALT_V, &cmd_toggle_verbose},
        {KEY_ALT_S, &cmd_toggle_slant},
        {KEY_ALT_M, &cmd_toggle_inserted},
        {KEY_ALT_Y, &cmd_strip_redundant},
        {KEY_F7, &cmd_strip_route},
        {KEY_ALT_E, &cmd_expand_airway},
        {KEY_ALT_Z, &cmd_undo},
        {KEY_ALT_Q, &cmd_redo},
        {KEY_ALT_F, &cmd_search_menu},
        {'x', nullptr},
        {KEY_ESC, nullptr},
        {0, nullptr},
        {KEY_UP, nullptr},
    };
    for (auto& c : cases) EXPECT_EQ(find_hot_key(c.key, command_list), c.result) << c.key;
    EXPECT_EQ(find_hot_key(KEY_F1, nullptr), nullptr);
}

// Every hot key of the loop has a command, and a menu entry that stands for a key runs
// the same command as the key, so binding a command in one place binds both.
TEST_F(Menu, EveryKeyIsBoundAndMenuEntriesRunWhatTheirKeysRun) {
    const uint16_t keys[] = {KEY_F1,    KEY_F2,     KEY_F3,     KEY_F4,    KEY_F5,    KEY_F7,
                             KEY_F6,    KEY_CTRL_Y, KEY_F9,     KEY_F10,   KEY_F8,    KEY_ALT_A,
                             KEY_ALT_C, KEY_ALT_D,  KEY_CTRL_D, KEY_ALT_E, KEY_ALT_G, KEY_ALT_X,
                             KEY_ALT_P, KEY_ALT_L,  KEY_ALT_M,  KEY_ALT_H, KEY_ALT_I, KEY_ALT_N,
                             KEY_ALT_R, KEY_ALT_S,  KEY_ALT_T,  KEY_ALT_U, KEY_ALT_O, KEY_ALT_V,
                             KEY_ALT_W, KEY_CTRL_W, KEY_ALT_Y};
    // Each key of the key table is bound once, and so are the three keys added to it
    // (undo, redo, the search menu), which it leaves free.
    std::multiset<uint16_t> bound;
    for (cmd_list c = command_list; *c; ++c)
        for (uint16_t k : (*c)->keys)
            if (k) bound.insert(k);
    std::multiset<uint16_t> expected(std::begin(keys), std::end(keys));
    expected.insert({KEY_ALT_Z, KEY_ALT_Q, KEY_ALT_F});
    EXPECT_EQ(bound, expected);

    struct {
        const char* menu;
        const char* text;
        uint16_t key;
    } same[] = {
        {"Route options", "Add waypoint", KEY_F10},
        {"Route options", "Remove waypoint", KEY_CTRL_Y},
        {"Route options", "DUAT access", KEY_ALT_D},
        {"Route options", "Enter new route", KEY_F6},
        {"Route options", "Graph route", KEY_ALT_G},
        {"Route options", "Strip route", KEY_F7},
        {"Route options", "VOR routing calculation", KEY_F4},
        {"Route options", "VOR routing/no MAA", KEY_F8},
        {"Route options", "RNAV waypoint calculation", KEY_F5},
        {"Route options", "Update route", KEY_ALT_U},
        {"Route options", "Recalculate route", KEY_ALT_C},
        {"File menu", "Load route file", KEY_F3},
        {"File menu", "Save route file", KEY_F2},
        {"File menu", "File maintenance", KEY_F9},
        {"File menu", "Goto DOS", KEY_CTRL_D},
        {"File menu", "Exit to DOS", KEY_ALT_X},
        {"Miscellaneous", "Calculate an RNAV reference", KEY_ALT_R},
        {"Miscellaneous", "Enter winds", KEY_ALT_W},
        {"Miscellaneous", "Show options", KEY_ALT_O},
        {"Miscellaneous", "Help screen", KEY_F1},
        {"Miscellaneous", "Set TAS", KEY_ALT_T},
        {"Miscellaneous", "Toggle slant range correction", KEY_ALT_S},
        {"Print menu", "Print flight plan", KEY_ALT_P},
        {"Print menu", "Output plan to file", KEY_ALT_L},
    };
    for (auto& s : same)
        EXPECT_EQ(entry(s.menu, s.text), find_hot_key(s.key, command_list))
            << s.menu << " / " << s.text;

    // Every entry of the tree is either a submenu or a command.
    int leaves = 0;
    for (const menu_item* m = main_menu; m->text[0]; ++m) {
        EXPECT_NE(m->submenu == nullptr, m->cmd == nullptr) << m->text;
        for (const menu_item* s = m->submenu; s && s->text[0]; ++s, ++leaves) {
            EXPECT_EQ(s->submenu, nullptr) << s->text;
            EXPECT_NE(s->cmd, nullptr) << s->text;
        }
    }
    // the 40 of the tree, "Winds from forecast", "Export flight plan", "Import flight
    // plan", "Check route", "Vertical profile", "Print to PDF", "Weight and balance",
    // "Fetch weather", "Undo route change" and "Redo route change"
    EXPECT_EQ(leaves, 50);
    EXPECT_EQ(entry("Configuration", "Change configuration"), &cmd_config_edit);
}
