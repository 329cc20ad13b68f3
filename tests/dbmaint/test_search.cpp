// The name search window on a small database written by code.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "formats/config.h"
#include "navdb/index.h"
#include "navdb/navdb.h"
#include "planner/commands/history_commands.h"
#include "planner/commands/search_commands.h"
#include "planner/dbmaint/search.h"
#include "planner/screen/window.h"
#include "planner/shell/main_loop.h"
#include "planner/shell/planner_reset.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/video.h"
#include "tests/common/named_record.h"
#include "tests/common/sample_session.h"
#include "tests/common/small_database.h"

namespace {

using test_common::named_record;

class Search : public SmallDatabaseTest {
  protected:
    Search() : SmallDatabaseTest("search") {}
    static int count(const std::string& text) {
        const std::string s = screen();
        int n = 0;
        for (size_t at = s.find(text); at != std::string::npos; at = s.find(text, at + 1)) ++n;
        return n;
    }
    static bool shows(const std::string& text) { return count(text) > 0; }
    // Types the pattern and runs the search until the keys run out.
    static void search(const cmd_entry& command, const char* pattern) {
        key_script_text(pattern);
        key_script({KEY_ENTER});
        EXPECT_THROW(command_run(command), key_script_exhausted);
    }
};

}  // namespace

// Ten matches: nine, the continue prompt, then the tenth and the count.
TEST_F(Search, NineLinesThenTheContinuePrompt) {
    std::vector<nav_record> navs;
    for (int i = 0; i < 10; ++i) {
        const std::string id = "AP" + std::to_string(i);
        const std::string name = "ALPHA FIELD " + std::to_string(i);
        navs.push_back(named_record(id.c_str(), "A  ", name.c_str()));
    }
    navs.push_back(named_record("ALV", "VDH", "ALPHA VOR"));
    open(navs);
    search(cmd_airport_search, "alpha");
    EXPECT_TRUE(shows("ESC to exit, other to continue")) << screen();
    EXPECT_EQ(count("ALPHA FIELD"), 9) << screen();
    EXPECT_FALSE(shows("ALPHA FIELD 9")) << screen();

    win_reset();
    key_script_text("alpha");
    key_script({KEY_ENTER, ' '});
    EXPECT_THROW(command_run(cmd_airport_search), key_script_exhausted);
    EXPECT_TRUE(shows("ALPHA FIELD 9")) << screen();
    EXPECT_TRUE(shows("Checked 10 -- That's all -- any key to continue.")) << screen();
    EXPECT_FALSE(shows("ALPHA VOR")) << screen();

    // Esc at the prompt ends the search at once: the window closes without the count.
    win_reset();
    key_script_text("alpha");
    key_script({KEY_ENTER, KEY_ESC});
    command_run(cmd_airport_search);
    EXPECT_EQ(win_top(), nullptr);
    EXPECT_EQ(key_script_left(), 0u);
}

// The class set, the configuration's filter and the city as the second field.
TEST_F(Search, ClassesFilterAndCity) {
    open({
        named_record("ALV", "VDH", "ALPHA VOR"),
        named_record("ALT", "VDT", "ALPHA TERMINAL"),
        named_record("ALN", "NH ", "ALPHA NDB"),
        named_record("AL1", "A  ", "ALPHA SHORT", "", 3000),
        named_record("AL2", "A  ", "ALPHA LONG", "", 3001),
        named_record("BZ", "A  ", "BRAVO", "ZULU TOWN"),
    });
    include_tvor = 0;
    search(cmd_vor_search, "ALPHA");
    EXPECT_TRUE(shows("ALPHA VOR")) << screen();
    EXPECT_FALSE(shows("ALPHA TERMINAL")) << screen();
    EXPECT_FALSE(shows("ALPHA NDB")) << screen();
    EXPECT_TRUE(shows("Checked 2 -- That's all")) << screen();

    win_reset();
    min_runway = 3000;
    search(cmd_airport_search, "ALPHA");
    EXPECT_TRUE(shows("ALPHA LONG")) << screen();
    EXPECT_FALSE(shows("ALPHA SHORT")) << screen();

    // "*Z": no Z in the name, but the city has one.
    win_reset();
    search(cmd_search_all, "*Z");
    EXPECT_TRUE(shows("BRAVO")) << screen();
    EXPECT_TRUE(shows("ZULU TOWN")) << screen();
    EXPECT_TRUE(shows("Checked 6 -- That's all")) << screen();

    win_reset();
    search(cmd_ndb_search, "");
    EXPECT_TRUE(shows("Checked 0 -- That's all")) << screen();
}

// The search menu of the route entry prompt runs the search chosen there.
TEST_F(Search, SearchMenuPopup) {
    open({named_record("ALN", "NH ", "ALPHA NDB")});
    key_script({'N'});
    key_script_text("ALPHA");
    key_script({KEY_ENTER});
    EXPECT_THROW(search_menu_popup(), key_script_exhausted);
    EXPECT_TRUE(shows("ALPHA NDB")) << screen();
    win_reset();
    key_script({KEY_ESC});
    search_menu_popup();
    EXPECT_EQ(win_top(), nullptr);
}

namespace {

// A record found can be added to the route by its digit on the page: after the waypoint
// under the cursor, the leg back into the route direct; the step can be undone.
TEST_F(Search, ADigitAddsTheRecordToTheRoute) {
    open({named_record("ALA", "A  ", "ALPHA ONE"), named_record("ALB", "A  ", "ALPHA TWO"),
          named_record("ZZZ", "A  ", "ZULU")});
    test_common::open_route_window();
    nav_record z;
    ASSERT_EQ(ap_find(z, "ZZZ  "), AP_FOUND);
    ASSERT_EQ(route_insert_fix(z, -1), 0);
    ASSERT_EQ(route_insert_fix(z, 0), 0);
    route_cursor = 0;
    key_script_text("alpha");
    key_script({KEY_ENTER, '2'});
    command_run(cmd_airport_search);
    EXPECT_EQ(key_script_left(), 0u);
    ASSERT_EQ(route_count, 3);
    EXPECT_EQ(std::string(route_wpt[1].ident, 5), "ALB  ");
    EXPECT_EQ(std::string(route_wpt[2].via, 6), "D->   ");
    command_run(cmd_undo);
    EXPECT_EQ(route_count, 2);

    // The window's title says so, and every record its digit.
    win_reset();
    test_common::open_route_window();
    key_script_text("alpha");
    key_script({KEY_ENTER});
    EXPECT_THROW(command_run(cmd_search_all), key_script_exhausted);
    EXPECT_TRUE(shows(SEARCH_ADD_TITLE)) << screen();
    EXPECT_TRUE(shows("<1>")) << screen();
    EXPECT_TRUE(shows("<2>")) << screen();
}

}  // namespace
