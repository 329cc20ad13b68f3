// Airway files and expansion: lookups and expansion on the sample database's real
// airways, gaps, directions and damaged files on small fixture files, and the
// failures of opening.
#include <filesystem>
#include <fstream>

#include "platform/fatal.h"
#include "test_airway_fixture.h"

namespace {

using strings = std::vector<std::string>;

TEST_F(AirwayTest, FindNeedsAllSixCharactersAndFixNodeOnlyFive) {
    EXPECT_NE(awy_find("V25   "), 0);
    EXPECT_NE(awy_find("J501  "), 0);
    EXPECT_EQ(awy_find("V25  X"), 0);
    EXPECT_EQ(awy_find("V2    "), 0);
    EXPECT_EQ(awy_find("      "), 0);
    EXPECT_EQ(awy_find("ZZZZZZ"), 0);

    const int16_t v25 = awy_find("V25   ");
    const int16_t sfo = awy_fix_node("V25   ", "SFO  ");
    ASSERT_NE(sfo, 0);
    EXPECT_EQ(awy_header_of(sfo), v25);
    EXPECT_EQ(awy_fix_node("V25  X", "SFO  "), sfo);  // the first 5 characters decide
    EXPECT_EQ(awy_fix_node("V27   ", "SFO  "), 0);    // SFO is not on V27
    EXPECT_EQ(awy_fix_node("V25   ", "NOSUC"), 0);    // no such identifier
    EXPECT_EQ(awy_fix_node("V25   ", "KSFO "), 0);    // an airport on no airway
}

TEST_F(AirwayTest, FixToAirwayIndexAnswersMinusOneOutsideTheTable) {
    EXPECT_EQ(awy_pts_entry(-1), -1);
    EXPECT_EQ(awy_pts_entry(AWY_PTS_ENTRIES), -1);
    EXPECT_EQ(awy_pts_entry(INT16_MAX), -1);
    nav_record rec{};
    ASSERT_EQ(ap_find(rec, "SFO  "), AP_FOUND);
    EXPECT_GT(awy_pts_entry(ap_current_ptr()), 0);
    awy_close();
    EXPECT_EQ(awy_pts_entry(ap_current_ptr()), -1);
    EXPECT_EQ(awy_find("V25   "), 0);
    awy_node node;
    EXPECT_EQ(awy_read_node(node, 1), 0);
}

// V25 between SFO and Paso Robles, flown both ways: every intermediate fix in flying
// order, each leg's MEA in the entry it ends at.
TEST_F(AirwayTest, ExpandsARealAirwayInBothDirections) {
    struct expansion {
        const char* from;
        const char* to;
        strings route;
        std::vector<int> mea;
    };
    const expansion cases[] = {
        {"SFO",
         "PRB",
         {"SFO", "OSI*", "SAPID*", "SANTY*", "MOVER*", "SNS*", "CASRA*", "HAGRO*", "WIGGL*",
          "LUCAB*", "PRB"},
         {0, 45, 50, 50, 50, 50, 55, 55, 55, 55, 55}},
        {"PRB",
         "SFO",
         {"PRB", "LUCAB*", "WIGGL*", "HAGRO*", "CASRA*", "SNS*", "MOVER*", "SANTY*", "SAPID*",
          "OSI*", "SFO"},
         {0, 55, 55, 55, 55, 55, 50, 50, 50, 50, 45}},
        // Adjacent fixes: nothing between, the end takes the segment's MEA.
        {"LAX", "HERMO", {"LAX", "HERMO"}, {0, 25}},
        {"HERMO", "LAX", {"HERMO", "LAX"}, {0, 25}},
        {"HERMO", "WILMA", {"HERMO", "WILMA"}, {0, 32}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        route_reset();
        add(c.from);
        add(c.to, "V25");
        ASSERT_EQ(awy_expand(0), AWY_EXPANDED);
        EXPECT_EQ(idents(), c.route);
        EXPECT_EQ(meas(), c.mea);
        for (int i = 1; i < route_count; ++i) EXPECT_EQ(via(i), "V25   ") << i;
    }
}

TEST_F(AirwayTest, ExpansionResultCodesAndMessages) {
    struct outcome {
        const char* from;
        const char* to;
        const char* via;  // "" = direct
        int16_t code;
        const char* message;
    };
    const outcome cases[] = {
        {"SFO", "PRB", "", AWY_DIRECT, "Route is direct"},
        {"KSFO", "PRB", "V25", AWY_NO_START, "Start wpt not on airway"},
        {"SFO", "KSFO", "V25", AWY_NO_END, "End wpt not on airway"},
        {"SFO", "ENI", "V25", AWY_NO_END, "End wpt not on airway"},  // ENI is on V27
        {"SFO", "PRB", "ZZZ", AWY_NO_START, "Start wpt not on airway"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.via + " " + c.to);
        route_reset();
        add(c.from);
        add(c.to, c.via);
        const std::string before_via = via(1);
        EXPECT_EQ(awy_expand(0), c.code);
        EXPECT_STREQ(awy_expand_message(c.code), c.message);
        EXPECT_EQ(route_count, 2);  // unchanged
        EXPECT_EQ(via(1), before_via);
    }
    EXPECT_STREQ(awy_expand_message(AWY_EXPANDED), "");
    EXPECT_STREQ(awy_expand_message(AWY_GAP), "Gap in airway");
    EXPECT_STREQ(awy_expand_message(42), "Unknown error in awy_expand");
    EXPECT_EQ(awy_expand(1), AWY_FAILED);  // there is no leg after the last entry
    EXPECT_EQ(awy_expand(-1), AWY_FAILED);
}

// Fixture airways over real fixes of the sample database.
class AirwayFixtureTest : public AirwayTest {
  protected:
    void use(airway_builder& b) {
        const std::string dir = make_temp_dir();
        b.write(dir);
        std::string error;
        ASSERT_EQ(awy_open_dir(dir, &error), 0) << error;
    }
    void route_of(const char* from, const char* to, const char* airway) {
        route_reset();
        add(from);
        add(to, airway);
    }
};

TEST_F(AirwayFixtureTest, GapNextToTheEndRemovesTheEndAndAGapFurtherBackIsNotSeen) {
    airway_builder b;
    // Gaps on the segments OSI-SAPID of GAPA and SFO-OSI of GAPB.
    b.airway("GAPA", {{"SFO", 40, 41}, {"OSI", 50, 51, true}, {"SAPID", 60, 61}, {"SANTY"}});
    b.airway("GAPB", {{"SFO", 40, 41, true}, {"OSI", 50, 51}, {"SAPID", 60, 61}, {"SANTY"}});
    use(b);

    struct gap_case {
        const char* from;
        const char* to;
        const char* airway;
        int16_t code;
        strings route;
        std::string last_via;
    };
    const gap_case cases[] = {
        // The gap touches the end fix: the end goes, and the route is left as it was
        // before the end was entered.
        {"SFO", "SAPID", "GAPA", AWY_GAP, {"SFO"}, ""},
        {"SANTY", "OSI", "GAPA", AWY_GAP, {"SANTY"}, ""},
        // The gap lies further back: not detected, the leg is expanded across it.
        {"SFO", "SANTY", "GAPA", AWY_EXPANDED, {"SFO", "OSI*", "SAPID*", "SANTY"}, "GAPA  "},
        {"SANTY", "SFO", "GAPB", AWY_GAP, {"SANTY"}, ""},
        {"SAPID", "SFO", "GAPA", AWY_EXPANDED, {"SAPID", "OSI*", "SFO"}, "GAPA  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.airway + " " + c.to);
        route_of(c.from, c.to, c.airway);
        EXPECT_EQ(awy_expand(0), c.code);
        EXPECT_EQ(idents(), c.route);
        if (!c.last_via.empty()) {
            EXPECT_EQ(via(route_count - 1), c.last_via);
        }
    }

    // With a leg behind it on another airway, removing the end makes that leg direct.
    route_of("SFO", "SAPID", "GAPA");
    add("SANTY", "V25");
    EXPECT_EQ(awy_expand(0), AWY_GAP);
    EXPECT_EQ(idents(), (strings{"SFO", "SANTY"}));
    EXPECT_EQ(via(1), "D->   ");
}

TEST_F(AirwayFixtureTest, AgainstTheStoredOrderTheReverseMeaOfTheLowerNodeIsUsed) {
    airway_builder b;
    b.airway("TST", {{"SFO", 40, 41}, {"OSI", 50, 51}, {"SAPID", 60, 61}, {"SANTY"}});
    use(b);
    route_of("SFO", "SANTY", "TST");
    ASSERT_EQ(awy_expand(0), AWY_EXPANDED);
    EXPECT_EQ(idents(), (strings{"SFO", "OSI*", "SAPID*", "SANTY"}));
    EXPECT_EQ(meas(), (std::vector<int>{0, 40, 50, 60}));

    route_of("SANTY", "SFO", "TST");
    ASSERT_EQ(awy_expand(0), AWY_EXPANDED);
    EXPECT_EQ(idents(), (strings{"SANTY", "SAPID*", "OSI*", "SFO"}));
    EXPECT_EQ(meas(), (std::vector<int>{0, 61, 51, 41}));

    // The same fix at both ends has no segment: nothing changes.
    route_of("OSI", "OSI", "TST");
    route_wpt[1].mea = 7;
    EXPECT_EQ(awy_expand(0), AWY_EXPANDED);
    EXPECT_EQ(idents(), (strings{"OSI", "OSI"}));
    EXPECT_EQ(route_wpt[1].mea, 7);
}

TEST_F(AirwayFixtureTest, AirwaysAlikeInFiveCharactersAreNotJoined) {
    airway_builder b;
    b.airway("ABCDE1", {{"SFO", 40, 40}, {"OSI"}});
    b.airway("ABCDE2", {{"SAPID", 60, 60}, {"SANTY"}});
    use(b);
    // SANTY passes the 5-character membership test of ABCDE1, but lies on ABCDE2.
    EXPECT_NE(awy_fix_node("ABCDE1", "SANTY"), 0);
    route_of("SFO", "SANTY", "ABCDE1");
    EXPECT_EQ(awy_expand(0), AWY_NO_END);
    EXPECT_EQ(idents(), (strings{"SFO", "SANTY"}));
}

TEST_F(AirwayFixtureTest, DamagedFilesEndLookupsAsNotFoundAndLeaveTheRoute) {
    airway_builder b;
    b.airway("TST", {{"SFO", 40, 40}, {"OSI", 50, 50}, {"SAPID", 60, 60}, {"SANTY"}});
    b.airway("LOOP", {{"PRB", 40, 40}, {"SNS"}});
    // PRB's chain runs back into itself; OSI's node names a record that does not exist.
    nav_record rec{};
    ap_find(rec, "PRB  ");
    const int16_t prb = b.files.pts[ap_current_ptr()];
    b.files.nodes[prb].next = prb;
    ap_find(rec, "OSI  ");
    b.files.nodes[b.files.pts[ap_current_ptr()]].ptr = 21000;
    use(b);

    EXPECT_NE(awy_fix_node("LOOP  ", "PRB  "), 0);
    EXPECT_EQ(awy_fix_node("TST   ", "PRB  "), 0);  // walks the loop, then gives up

    route_of("SAPID", "SFO", "TST");
    EXPECT_EQ(awy_expand(0), AWY_FAILED);
    EXPECT_EQ(idents(), (strings{"SAPID", "SFO"}));
    route_of("SANTY", "SFO", "TST");
    EXPECT_EQ(awy_expand(0), AWY_FAILED);  // SAPID went in, then OSI failed: both undone
    EXPECT_EQ(idents(), (strings{"SANTY", "SFO"}));

    // A name index entry beyond the node file.
    awy_reset();
    const std::string dir = tmp_->path() + "/";
    std::ofstream(dir + AWY_NAM_FILE, std::ios::binary).write("\x10\x27", 2);  // node 10000
    std::string error;
    ASSERT_EQ(awy_open_dir(dir, &error), 0) << error;
    EXPECT_EQ(awy_find("TST   "), 0);
    awy_node node;
    EXPECT_EQ(awy_read_node(node, 10000), 0);
    EXPECT_EQ(awy_read_node(node, -5), 0);
}

TEST_F(AirwayFixtureTest, ARouteWithoutRoomForTheFixesIsLeftAlone) {
    airway_builder b;
    b.airway("TST", {{"SFO", 40, 40}, {"OSI", 50, 50}, {"SAPID", 60, 60}, {"SANTY"}});
    use(b);
    route_of("SFO", "SANTY", "TST");
    while (route_count < ROUTE_CAPACITY - 1) add("PRB");
    EXPECT_EQ(awy_expand(0), AWY_ROUTE_FULL);
    EXPECT_EQ(route_count, ROUTE_CAPACITY - 1);
    EXPECT_EQ(idents()[1], "SANTY");
}

TEST_F(AirwayTest, OpenReportsTheFileItCannotOpen) {
    const std::string dir = make_temp_dir();
    const std::string names[] = {AWY_NAM_FILE, AWY_PTS_FILE, AWY_NOD_FILE};
    const char* tags[] = {"AIRWAY_NAME_OPEN", "AIRWAY_PTS_OPEN", "AIRWAY_NODES_OPEN"};
    for (int missing = 0; missing < 3; ++missing) {
        SCOPED_TRACE(names[missing]);
        for (int k = 0; k < 3; ++k) {
            std::filesystem::remove(dir + names[k]);
            if (k != missing) std::filesystem::copy_file(SAMPLE_DIR + names[k], dir + names[k]);
        }
        std::string error;
        EXPECT_EQ(awy_open_dir(dir, &error), missing + 1);
        EXPECT_EQ(error, std::string(tags[missing]) + ": No such file or directory");
        EXPECT_FALSE(awy_is_open());
        EXPECT_EQ(awy_name_count, 0);
    }

    // At start-up the failure ends the program as the run-time's abort does.
    setenv("AIRWAY_FILES", dir.c_str(), 1);
    exit_throw_on(true);
    testing::internal::CaptureStderr();
    int status = -1;
    try {
        awy_open();
    } catch (const program_exit& e) {
        status = e.status;
    }
    const std::string said = testing::internal::GetCapturedStderr();
    exit_throw_on(false);
    unsetenv("AIRWAY_FILES");
    EXPECT_EQ(status, 3);
    EXPECT_EQ(said, "AIRWAY_NODES_OPEN: No such file or directory\nAbnormal program termination\n");
}

TEST_F(AirwayTest, OpenTakesTheDirectoryFromTheEnvironmentAndAShortNameFile) {
    const std::string dir = make_temp_dir();
    for (const char* name : {AWY_PTS_FILE, AWY_NOD_FILE})
        std::filesystem::copy_file(SAMPLE_DIR + name, dir + name);
    // Half an entry more than three whole ones: three airways.
    std::ifstream in(SAMPLE_DIR + AWY_NAM_FILE, std::ios::binary);
    char bytes[7];
    in.read(bytes, 7);
    std::ofstream(dir + "AIRWAY.NAM", std::ios::binary).write(bytes, 7);  // any case of letters
    setenv("AIRWAY_FILES", dir.c_str(), 1);
    awy_open();
    unsetenv("AIRWAY_FILES");
    EXPECT_TRUE(awy_is_open());
    EXPECT_EQ(awy_name_count, 3);
    EXPECT_EQ(awy_find("V25   "), 0);  // beyond the three
    awy_close();
    EXPECT_FALSE(awy_is_open());
    awy_close();  // harmless twice
}

}  // namespace
