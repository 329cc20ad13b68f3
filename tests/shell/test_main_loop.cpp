// The key loop, the help screen and the shell's toggles, in-process on the start-up
// screen with scripted keys. The loop runs until the script is used up.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>
#include <vector>

#include "formats/config.h"
#include "planner/commands/help_screen.h"
#include "planner/route/display.h"
#include "planner/screen/window.h"
#include "planner/shell/commands.h"
#include "planner/shell/main_loop.h"
#include "planner/shell/planner_reset.h"
#include "planner/shell/startup.h"
#include "planner/state/route_table.h"
#include "platform/fatal.h"
#include "platform/memory.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/video.h"
#include "tests/common/temp_dir.h"

namespace {

using cells = std::vector<uint16_t>;

cells screen() {
    return cells(std::begin(video_cells), std::end(video_cells));
}

class MainLoop : public testing::Test {
  protected:
    void SetUp() override {
        // An empty NAV_FILES directory: no configuration file, no aircraft file.
        ::setenv("NAV_FILES", (dir_ + "/").c_str(), 1);
        for (const char* name : {"ALTITUDE", "TAS", "AIRCRAFT", "ROUTE_FILES", "BW"})
            ::unsetenv(name);
        far_set_free(FAR_MEMORY_BUDGET);
        planner_reset();
        exit_throw_on(true);
        // The user's screen, which shutdown must put back; then the screen as the loop
        // finds it: title, key bar and route window.
        std::fill(std::begin(video_cells), std::end(video_cells), make_cell('#', 0x07));
        before_startup_ = screen();
        startup("zelm");
        start_ = screen();
        bells_ = video_bell_count();
    }
    void TearDown() override {
        exit_throw_on(false);
        planner_reset();
        ::unsetenv("NAV_FILES");
    }

    // Runs the loop on `keys` until they are used up.
    static void loop(std::initializer_list<uint16_t> keys) {
        key_script(keys);
        EXPECT_THROW(main_loop(), key_script_exhausted);
    }
    unsigned bells() const { return video_bell_count() - bells_; }

    test_common::temp_dir tmp_{"loop"};
    const std::string dir_ = tmp_.path();
    cells before_startup_;
    cells start_;
    unsigned bells_ = 0;
};

// The header the route window shows for page `page`.
std::string page_header(int page) {
    std::string header;
    for (const page_column* c = display_pages[page]; c->type >= 0; ++c)
        header += route_columns[c->type].header + std::string(c->spacing, ' ');
    header.resize(ROUTE_TITLE_LEN, '-');
    return header;
}

}  // namespace

TEST_F(MainLoop, DigitsSwitchToTheirPageOrBeep) {
    ASSERT_NE(route_window, nullptr);
    for (uint16_t digit : {'5', '6', '7', '8', '9'}) {
        unsigned before = bells();
        loop({digit});
        EXPECT_EQ(bells(), before + 1) << char(digit);
        EXPECT_EQ(current_page, 0);
    }
    EXPECT_EQ(screen(), start_);

    loop({'3'});
    EXPECT_EQ(current_page, 3);
    EXPECT_EQ(route_window->title, page_header(3));
    loop({'4', '0'});
    EXPECT_EQ(current_page, 0);
    EXPECT_EQ(route_window->title, page_header(0));
    EXPECT_EQ(bells(), 5u);
}

// Keys the page uses never reach the hot keys; a digit redraws from the first waypoint.
TEST_F(MainLoop, PageKeysGoToTheRouteDisplayFirst) {
    route_count = 3;
    route_redraw(0);
    loop({KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_RIGHT});
    EXPECT_EQ(route_cursor, 2);
    EXPECT_EQ(route_cur_column, 1);
    EXPECT_EQ(bells(), 0u);
    loop({'3'});
    EXPECT_EQ(route_cursor, 0);
    EXPECT_EQ(route_cur_column, 0);
    // Ins on the identifier column, which has no editor: not used, so it beeps.
    loop({KEY_INS});
    EXPECT_EQ(bells(), 1u);
}

TEST_F(MainLoop, EscIsIgnoredAndKeysWithoutMeaningBeep) {
    loop({KEY_ESC, KEY_ESC});
    EXPECT_EQ(bells(), 0u);
    loop({'x', KEY_CTRL_Z, KEY_ENTER});
    EXPECT_EQ(bells(), 3u);
    EXPECT_EQ(screen(), start_);
}

TEST_F(MainLoop, HelpScreenShowsBothColumnsUntilAKeyIsWaiting) {
    key_script({KEY_F1});
    EXPECT_THROW(main_loop(), key_script_exhausted);
    // Window at screen column 5, row 4 (from 1): its interior starts at (5, 4) from 0.
    std::string top = screen_text(4, 3, 75);
    EXPECT_NE(top.find("Function keys"), std::string::npos) << top;
    EXPECT_EQ(screen_text(5, 4, 24), "ALT-A Enter new altitude");
    EXPECT_EQ(screen_text(5, 22, 27), "CTRL-D To DOS (be careful!)");
    EXPECT_EQ(screen_text(40, 4, 18), "CTRL-Y Delete line");
    EXPECT_EQ(screen_text(40, 20, 30), "4     Weather information page");
    EXPECT_EQ(screen_text(40, 21, 23), "ALT-Z Undo route change");
    EXPECT_EQ(screen_text(40, 22, 23), "ALT-Q Redo route change");
    EXPECT_EQ(screen_attr(5, 4), 0x71);
}

// "/" then F1 closes the menus and opens the help screen; the key that closes it is
// then a command of its own (here Alt-S).
TEST_F(MainLoop, SlashThenF1OpensHelpAndTheClosingKeyActs) {
    ASSERT_EQ(slant_range_corr, 0);
    loop({'/', KEY_F1, KEY_ALT_S});
    EXPECT_EQ(slant_range_corr, 1);
    EXPECT_EQ(screen(), start_);
    EXPECT_EQ(bells(), 0u);
    loop({KEY_ALT_H, 'q'});  // Alt-H is help too; "q" then beeps in the loop
    EXPECT_EQ(bells(), 1u);
    EXPECT_EQ(screen(), start_);
}

TEST_F(MainLoop, TogglesFlipTheirSetting) {
    loop({KEY_ALT_S});
    EXPECT_EQ(slant_range_corr, 1);
    loop({'/', 'M', 'T'});  // "Toggle slant range correction"
    EXPECT_EQ(slant_range_corr, 0);

    loop({KEY_ALT_V});
    EXPECT_EQ(verbose_display, 1);
    loop({KEY_ALT_V});
    EXPECT_EQ(verbose_display, 0);

    // Alt-M flips the inserted flag of the selected waypoint only.
    route_count = 3;
    route_cursor = 1;
    route_side[0].flags = route_side[1].flags = route_side[2].flags = SIDE_STRIP;
    loop({KEY_ALT_M});
    EXPECT_EQ(route_side[1].flags, SIDE_STRIP | SIDE_INSERTED);
    EXPECT_EQ(route_side[0].flags, SIDE_STRIP);
    EXPECT_EQ(route_side[2].flags, SIDE_STRIP);
    loop({KEY_ALT_M});
    EXPECT_EQ(route_side[1].flags, SIDE_STRIP);
    // On an empty route there is no selected waypoint.
    route_count = 0;
    route_cursor = 0;
    loop({KEY_ALT_M});
    EXPECT_EQ(route_side[0].flags, SIDE_STRIP);
    EXPECT_EQ(bells(), 0u);
}

class Exit : public MainLoop, public testing::WithParamInterface<std::vector<uint16_t>> {};

TEST_P(Exit, EndsThroughShutdownWithTheScreenBack) {
    for (uint16_t key : GetParam()) key_script({key});
    int status = -1;
    try {
        main_loop();
    } catch (const program_exit& e) {
        status = e.status;
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(key_script_left(), 0u);
    EXPECT_EQ(screen(), before_startup_);
}

// Alt-X, "Quit", "File menu" / "Exit to DOS".
INSTANTIATE_TEST_SUITE_P(Keys, Exit,
                         testing::Values(std::vector<uint16_t>{'1', KEY_ALT_X},
                                         std::vector<uint16_t>{'/', 'q'},
                                         std::vector<uint16_t>{'/', 'F', 'E'}));
