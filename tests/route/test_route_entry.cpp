// Route entry driven by scripted keys on the sample database: prompts and states,
// airways, crossings, the airway messages, F10 and Ctrl-Y.
#include <gtest/gtest.h>

#include "entry_fixture.h"
#include "planner/commands/route_entry_commands.h"
#include "planner/shell/main_loop.h"
#include "tests/common/run_command.h"

namespace {

// The prompt line of the "Route entry" window (screen column 15, row 16, 1-based).
std::string prompt() {
    std::string p = screen_text(15, 16, 27);
    return p.erase(p.find_last_not_of(" .") + 1);
}

// San Francisco to Salinas: V25 from SFO to SAPID, on along V25 to where V230 crosses
// it (SNS), V230 to BASEC, direct to the airport.
TEST_F(EntryTest, AirwaysAndACrossing) {
    lines({"KSFO", "SFO", "V25", "SAPID", "V25", "V230", "basec", "KSNS", ""});
    test_common::enter_route();
    EXPECT_EQ(key_script_left(), 0u);
    EXPECT_EQ(route(), (std::vector<std::string>{"KSFO", "SFO", "OSI*", "SAPID", "SANTY*", "MOVER*",
                                                 "SNS", "BASEC", "KSNS"}));
    // Vias and MEAs of the legs that end at each point (the TOC inherits its leg's).
    struct {
        const char* ident;
        const char* via;
    } legs[] = {{"KSFO", "D->"},  {"SFO", "D->"},    {"OSI", "V25"},
                {"SAPID", "V25"}, {"SANTY", "V25"},  {"MOVER", "V25"},
                {"SNS", "V25"},   {"BASEC", "V230"}, {"KSNS", "D->"}};
    int k = 0;
    for (int i = 0; i < route_count; ++i) {
        if (wpt_is_computed(route_wpt[i])) continue;
        ASSERT_EQ(std::string(route_wpt[i].ident, 5).substr(0, std::strlen(legs[k].ident)),
                  legs[k].ident);
        EXPECT_EQ(via(i), legs[k].via) << legs[k].ident;
        if (std::string(legs[k].via) != "D->") {
            EXPECT_GT(route_wpt[i].mea, 0) << legs[k].ident;
        }
        ++k;
    }
    // Legs are set: the distances add up to more than the direct distance.
    double total = 0;
    for (int i = 0; i + 1 < route_count; ++i) total += route_wpt[i].distance;
    EXPECT_GT(total, 60.0);
    EXPECT_LT(total, 120.0);
}

// V25 and V87 cross first (in V25's order) at RBL, the point the route is at: the route
// goes on along V87 from RBL without a second RBL and a leg of no length.
TEST_F(EntryTest, ACrossingAtTheLastPointIsNotPutInTwice) {
    lines({"RBL", "V25", "V87", "MXW", ""});
    test_common::enter_route();
    EXPECT_EQ(key_script_left(), 0u);
    EXPECT_EQ(route(), (std::vector<std::string>{"RBL", "MXW"}));
    int mxw = route_count - 1;
    EXPECT_EQ(via(mxw), "V87");
    EXPECT_GT(route_wpt[mxw].mea, 0);
}

TEST_F(EntryTest, PromptsFollowTheState) {
    struct {
        std::vector<const char*> typed;
        const char* shown;
    } cases[] = {
        {{}, " 1.  Fix:"},
        {{"KSFO"}, " 2.  Fix:"},  // an airport is on no airway
        {{"KSFO", "SFO"}, " 3.  Fix or airway:"},
        {{"KSFO", "SFO", "V25"}, " 3.  Airway fix or airway:"},
        {{"KSFO", "SFO", "V25", "SAPID"}, " 5.  Fix or airway:"},  // OSI was put in between
        {{"KSFO", "SFO", "3712/12225"}, " 4.  Fix:"},
        {{"SFO", "ZZZZZ"}, " 2.  Fix or airway:"},
    };
    for (const auto& c : cases) {
        fresh_screen();
        for (const char* t : c.typed) line(t);
        // Past every box: each of these entries is accepted or refused at most once.
        run_out();
        EXPECT_EQ(prompt(), c.shown) << (c.typed.empty() ? "" : c.typed.back());
    }
}

// Search and fix maintenance run from the prompt, which then reads the entry again.
TEST_F(EntryTest, AltSAndF9KeepThePrompt) {
    key_script({KEY_ALT_S});
    run_out();
    EXPECT_TRUE(shows("NDB search")) << screen();
    EXPECT_TRUE(shows("Search all")) << screen();
    fresh_screen();
    key_script({KEY_F9});
    run_out();
    EXPECT_TRUE(shows("Maintain fix file")) << screen();
    fresh_screen();
    // Esc leaves the search menu, Enter the maintenance menu.
    key_script({KEY_ALT_S, KEY_ESC, KEY_F9, KEY_ENTER});
    lines({"KSFO", ""});
    test_common::enter_route();
    EXPECT_EQ(key_script_left(), 0u);
    EXPECT_EQ(route(), (std::vector<std::string>{"KSFO"}));
}

TEST_F(EntryTest, AirwayMessages) {
    struct {
        std::vector<const char*> typed;
        const char* message;
    } cases[] = {
        {{"V25"}, "Airway not valid here"},
        {{"KSFO", "V25"}, "Airway not valid here"},
        {{"SFO", "V230"}, "Fix SFO   not on airway V230  "},
        {{"SFO", "V25", "OAK"}, "Fix OAK   not on airway V25   "},
        {{"SFO", "V25", "V28"}, "Airways do not intersect"},
    };
    for (const auto& c : cases) {
        fresh_screen();
        for (const char* t : c.typed) line(t);
        EXPECT_EQ(error_shown(), c.message) << c.typed.back();
        EXPECT_TRUE(shows("*ERROR->" + std::string(c.message))) << c.message << screen();
    }
}

// Refused airway entries insert nothing and keep the state: the pilot types on.
TEST_F(EntryTest, RefusedAirwayEntriesKeepTheRoute) {
    lines({"V25"});
    key_script({KEY_CTRL_Z});
    lines({"SFO", "V230"});
    key_script({KEY_CTRL_Z});
    lines({"V25", "OAK"});  // not on V25: inserted and removed again
    key_script({KEY_CTRL_Z});
    lines({"V28"});
    key_script({KEY_CTRL_Z});
    lines({"SAPID", ""});
    test_common::enter_route();
    EXPECT_EQ(key_script_left(), 0u);
    EXPECT_EQ(route(), (std::vector<std::string>{"SFO", "OSI*", "SAPID"}));
}

TEST_F(EntryTest, AddWaypointAfterTheCurrentOne) {
    lines({"KSFO", "SFO", "KSNS", ""});
    test_common::enter_route();
    int sfo = 0;
    while (std::string(route_wpt[sfo].ident, 3) != "SFO") ++sfo;
    route_cursor = int16_t(sfo);
    // SFO lies on airways: the first prompt takes an airway.
    lines({"V25"});
    EXPECT_THROW(command_run(cmd_add_waypoint), key_script_exhausted);
    EXPECT_EQ(prompt(), " 3.  Airway fix or airway:");
    fresh_screen();
    route_cursor = int16_t(sfo);

    lines({"V25", "SAPID", ""});
    command_run(cmd_add_waypoint);
    EXPECT_EQ(key_script_left(), 0u);
    EXPECT_EQ(route(), (std::vector<std::string>{"KSFO", "SFO", "OSI*", "SAPID", "KSNS"}));
    int last = route_count - 1;
    EXPECT_EQ(via(last), "D->");  // back into the old route direct
    int sapid = last - 1;
    while (sapid > 0 && wpt_is_computed(route_wpt[sapid])) --sapid;  // before the descent
    EXPECT_EQ(via(sapid), "V25");

    // Nothing entered changes nothing.
    route_cursor = 0;
    lines({""});
    command_run(cmd_add_waypoint);
    EXPECT_EQ(route(), (std::vector<std::string>{"KSFO", "SFO", "OSI*", "SAPID", "KSNS"}));

    // An empty route takes its first point.
    route_reset();
    lines({"KSFO", ""});
    command_run(cmd_add_waypoint);
    EXPECT_EQ(route(), (std::vector<std::string>{"KSFO"}));
}

// The line of a point added goes below the current waypoint, from the first column,
// even with the highlight on another column.
TEST_F(EntryTest, AddWaypointWritesItsLineBelowTheCurrentOne) {
    lines({"SFO", "OSI", "KSNS", ""});
    test_common::enter_route();
    route_page_key(KEY_DOWN);  // OSI, on window line 2
    for (int k = 0; k < 3; ++k) route_page_key(KEY_RIGHT);
    lines({"SJC"});
    EXPECT_THROW(command_run(cmd_add_waypoint), key_script_exhausted);
    // Window line 3 is screen row 5 (0-based): the route window starts at row 3 (1-based).
    EXPECT_EQ(screen_text(1, 5, 10), "  3 SJC   ");
    EXPECT_EQ(screen_text(1, 4, 5), "OSI  ");  // OSI's own row is left as it was
}

TEST_F(EntryTest, RemoveWaypoint) {
    lines({"KSFO", "SFO", "V25", "SAPID", "KSNS", ""});
    test_common::enter_route();
    ASSERT_EQ(route(), (std::vector<std::string>{"KSFO", "SFO", "OSI*", "SAPID", "KSNS"}));
    int toc = 0;
    while (toc < route_count && !wpt_is_computed(route_wpt[toc])) ++toc;
    ASSERT_LT(toc, route_count) << "the climb ends in a top-of-climb point";

    // On a computed point both commands only beep.
    const unsigned bells = video_bell_count();
    route_cursor = int16_t(toc);
    command_run(cmd_remove_waypoint);
    command_run(cmd_add_waypoint);
    EXPECT_EQ(video_bell_count(), bells + 2);
    EXPECT_EQ(route(), (std::vector<std::string>{"KSFO", "SFO", "OSI*", "SAPID", "KSNS"}));

    route_cursor = int16_t(route_count - 2);  // SAPID, or the top of descent after it
    while (wpt_is_computed(route_wpt[route_cursor])) --route_cursor;
    ASSERT_EQ(std::string(route_wpt[route_cursor].ident, 5), "SAPID");
    command_run(cmd_remove_waypoint);
    EXPECT_EQ(route(), (std::vector<std::string>{"KSFO", "SFO", "OSI*", "KSNS"}));
    route_cursor = int16_t(route_count - 1);
    command_run(cmd_remove_waypoint);
    EXPECT_EQ(route(), (std::vector<std::string>{"KSFO", "SFO", "OSI*"}));
    EXPECT_LT(route_cursor, route_count);
}

// A full table ends the dialogue with a message; what was entered stays.
TEST_F(EntryTest, FullRouteEndsTheDialogue) {
    nav_record sfo;
    ASSERT_EQ(ap_find(sfo, "SFO  "), AP_FOUND);
    for (int i = 0; i < ROUTE_CAPACITY - 1; ++i) ASSERT_EQ(route_insert_fix(sfo, i - 1), 0);
    route_cursor = int16_t(route_count - 1);
    lines({"OAK"});
    EXPECT_EQ(box_after(cmd_add_waypoint), "Route is full: 100 waypoints at most");
    EXPECT_EQ(route_count, ROUTE_CAPACITY);
    EXPECT_EQ(std::string(route_wpt[ROUTE_CAPACITY - 1].ident, 3), "OAK");
    // Past the box the command ends and computes the log of the full table.
    fresh_screen();
    key_script({KEY_CTRL_Z});
    route_cursor = int16_t(route_count - 1);
    command_run(cmd_add_waypoint);
    EXPECT_EQ(key_script_left(), 0u);
    EXPECT_EQ(route_count, ROUTE_CAPACITY);
}

}  // namespace

namespace {

// "KW" is no identifier: the pick list lists every one that begins with it, the
// five-letter fix KWANG among the airports; "OAK" is one and gives it at once.
TEST_F(EntryTest, PrefixListsEveryIdentifierThatBeginsWithIt) {
    lines({"KPAO", "KW"});
    run_out();
    const std::string s = screen();
    EXPECT_NE(s.find("Multiple database hits"), std::string::npos) << s;
    for (const char* id : {"KWANG", "KWHP ", "KWJF ", "KWLW ", "KWMC ", "KWVI "})
        EXPECT_NE(s.find(id), std::string::npos) << id << "\n" << s;
    clean();
    open_session();
    lines({"OAK", ""});
    test_common::enter_route();
    EXPECT_EQ(route(), (std::vector<std::string>{"OAK"}));
}

}  // namespace
