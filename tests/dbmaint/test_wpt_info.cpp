// Waypoint information (Alt-I) on a route typed on the sample database.
#include <cstring>
#include <string>

#include "planner/commands/route_entry_commands.h"
#include "planner/commands/waypoint_info.h"
#include "planner/shell/main_loop.h"
#include "tests/common/run_command.h"
#include "tests/dbmaint/dbmaint_fixture.h"

namespace {

// Opens the Alt-I window on entries of a typed route and searches the screen text for what it
// shows. SetUp types the route into the global route table, index_of finds an entry by its ident,
// and info puts the cursor on it and leaves the window open. The tests then look for lines that
// must or must not appear, and that needs an empty key script when the window opens.
class WptInfo : public DbmaintTest {
  protected:
    void SetUp() override {
        DbmaintTest::SetUp();
        lines({"KSFO", "SFO", "3712/12225", "KOAK", ""});
        test_common::enter_route();
        // A key left over from route entry would be read by the waypoint window, which would then
        // close before its text could be read.
        ASSERT_EQ(key_script_left(), 0u);
    }
    static int index_of(const char* ident) {
        // Compares just the length of the argument, so "KSFO" matches the blank-padded ident
        // field. The first match wins, and -1 tells the caller that the route has no such entry.
        for (int i = 0; i < route_count; ++i)
            if (std::strncmp(route_wpt[i].ident, ident, std::strlen(ident)) == 0) return i;
        return -1;
    }
    // Alt-I on entry i, left open: the window's text.
    static std::string info(int i) {
        route_cursor = int16_t(i);
        // The window waits for a key and the script holds none, so the wait throws. That is the
        // expected way out: the window is still drawn when screen() reads it.
        EXPECT_THROW(command_run(cmd_waypoint_info), key_script_exhausted);
        return screen();
    }
};

bool has(const std::string& s, const std::string& text) {
    return s.find(text) != std::string::npos;
}

}  // namespace

TEST_F(WptInfo, DatabaseFixShowsItsRecordAndItsReference) {
    const int i = index_of("KSFO");
    ASSERT_EQ(i, 0);
    const std::string s = info(i);
    EXPECT_TRUE(has(s, "Waypoint Information")) << s;
    EXPECT_TRUE(has(s, "KSFO  A   San Francisco Intl   ")) << s;
    EXPECT_TRUE(has(s, "Range ")) << s;
    EXPECT_TRUE(has(s, "ETE ")) << s;
    EXPECT_TRUE(has(s, "RNAV info:  ")) << s;
    EXPECT_TRUE(has(s, "(Lat/lon in internal format ")) << s;
    EXPECT_TRUE(has(s, "*****WP INFO FROM NAVAID FILE*****")) << s;
    EXPECT_TRUE(has(s, "NOTAM: ")) << s;
    EXPECT_TRUE(has(s, "Longest runway 11845 ft. Flags:  ILS  (NFDC)")) << s;
    // The reference VOR of an airport is another fix: its record follows.
    if (std::strncmp(route_wpt[i].ref_ident, "     ", 5) != 0) {
        EXPECT_TRUE(has(s, "*****RNAVAID INFO FROM NAVAID FILE*****")) << s;
        EXPECT_TRUE(has(s, " VOR flags: ")) << s;
    }
    // Any key closes it.
    fresh_screen();
    // One blank is the single key offered. If the window wanted more, the command would throw for
    // lack of keys.
    key_script({' '});
    command_run(cmd_waypoint_info);
    EXPECT_EQ(win_top(), route_window);
}

TEST_F(WptInfo, UserPointHasNoDatabaseRecord) {
    const int i = index_of("-LTLN");
    // Entry 0 is KSFO, so the typed coordinates must be found further on; -1 fails here too.
    ASSERT_GT(i, 0);
    const std::string s = info(i);
    EXPECT_TRUE(has(s, "-LTLN UW  Specified lat/lon")) << s;
    EXPECT_TRUE(has(s, "Range ")) << s;
    EXPECT_FALSE(has(s, "WP INFO FROM NAVAID FILE")) << s;
}

TEST_F(WptInfo, LastEntryHasNoRangeLine) {
    const int i = route_count - 1;
    // Proves that KOAK ends the route, as the missing Range line is expected of the final entry
    // alone.
    ASSERT_EQ(index_of("KOAK"), i);
    const std::string s = info(i);
    EXPECT_TRUE(has(s, "KOAK ")) << s;
    EXPECT_FALSE(has(s, "Range ")) << s;
    EXPECT_TRUE(has(s, "ETE ")) << s;
    EXPECT_TRUE(has(s, "*****WP INFO FROM NAVAID FILE*****")) << s;
}

TEST_F(WptInfo, TopOfClimbAndEmptyRouteOnlyBeep) {
    const int toc = index_of("**TOC");
    ASSERT_GT(toc, 0);
    route_cursor = int16_t(toc);
    unsigned bells = video_bell_count();
    command_run(cmd_waypoint_info);
    // One bell more and no exception: with no key scripted, an opened window would have thrown.
    EXPECT_EQ(video_bell_count(), bells + 1);
    EXPECT_EQ(win_top(), route_window);

    route_reset();
    bells = video_bell_count();
    command_run(cmd_waypoint_info);
    EXPECT_EQ(video_bell_count(), bells + 1);
}
