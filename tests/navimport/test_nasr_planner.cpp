// The planner on a database imported from the NASR fixture with a preferred route of its
// own along V25 (the fixture's routes follow airways its excerpt lacks): F6 KSFO KPRB
// offers the route navimport wrote, and taking it loads that route; the route exported
// names the cycle and the ICAO region the subscription gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "navimport_fixture.h"
#include "planner/commands/route_entry_commands.h"
#include "planner/exchange/exchange.h"
#include "planner/exchange/exchange_route.h"
#include "planner/flight/aircraft.h"
#include "planner/route/display.h"
#include "planner/route/entry.h"
#include "planner/routing/airway.h"
#include "planner/screen/window.h"
#include "planner/shell/main_loop.h"
#include "planner/shell/planner_reset.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/video.h"
#include "tests/common/route_idents.h"
#include "tests/common/run_command.h"
#include "tests/common/sample_session.h"

namespace {

class NasrPlanner : public SampleScreenTest {
  protected:
    void SetUp() override {
        planner_reset();
        const std::string nasr = std::string(ZELM_SOURCE_DIR) + "/data/nasr-2026-02-19";
        fs::create_directories(dir.file("nasr"));
        for (const auto& f : fs::directory_iterator(nasr))
            if (f.path().extension() == ".csv")
                fs::copy_file(f.path(), dir.file("nasr/" + f.path().filename().string()));
        std::ofstream(dir.file("nasr/PFR_BASE.csv"), std::ios::app)
            << "\"2026/01/22\",\"SFO\",\"SAN FRANCISCO\",\"CA\",\"US\",\"PRB\",\"PASO ROBLES\","
               "\"CA\",\"US\",\"L\",1,\"\",\"50\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"V25 "
               "PRB\"\n";
        std::ofstream(dir.file("nasr/PFR_SEG.csv"), std::ios::app)
            << "\"2026/01/"
               "22\",\"SFO\",\"PRB\",\"L\",1,5,\"V25\",\"AIRWAY\",\"\",\"\",\"\",\"\",\"PRB\"\n"
            << "\"2026/01/22\",\"SFO\",\"PRB\",\"L\",1,10,\"PRB\",\"NAVAID\",\"CA\",\"US\",\"\","
               "\"VORTAC\",\"\"\n";
        auto run =
            run_navimport({"--nasr", dir.file("nasr"), "--out", dir.file("db"), "--all-airports"});
        ASSERT_EQ(0, run.status) << run.output;
        fs::copy_file(std::string(ZELM_SAMPLE_DB) + "/C172.dat", dir.file("db/C172.dat"));
        db_dir = dir.file("db") + "/";
        ASSERT_NO_FATAL_FAILURE(open_session(db_dir));
        route_dir = db_dir.c_str();
        operating_altitude = 6500;
    }
    void TearDown() override {
        planner_reset();
        unsetenv("NAV_FILES");
    }
    temp_dir dir{"nasr_planner"};
    std::string db_dir;
};

TEST_F(NasrPlanner, TwoAirportsAreOfferedTheFaaPreferredRoute) {
    for (const char* text : {"KSFO", "KPRB", ""}) line(text);
    EXPECT_THROW(test_common::enter_route(), key_script_exhausted);  // waits at the question
    // The path may be cut at its front to fit the box.
    const std::string question = "/db/KSFOKPRB.PL exists.  Use it?";
    std::string screen;
    for (int row = 0; row < SCREEN_ROWS; ++row) screen += screen_text(0, row, SCREEN_COLS) + "\n";
    EXPECT_NE(std::string::npos, screen.find(question)) << screen;
}

TEST_F(NasrPlanner, TakingTheOfferLoadsTheRoute) {
    for (const char* text : {"KSFO", "KPRB", "", "y"}) line(text);
    test_common::enter_route();
    std::vector<std::string> ids = test_common::route_idents();
    ASSERT_GT(ids.size(), 4u);
    EXPECT_EQ((std::vector<std::string>{"KSFO", "SFO", "OSI"}),
              std::vector<std::string>(ids.begin(), ids.begin() + 3));
    EXPECT_EQ("KPRB", ids.back());
    // The cruise altitude, applied on loading, where the climb ends.
    uint16_t highest = 0;
    for (int i = 0; i < route_count; ++i) highest = std::max(highest, route_wpt[i].altitude);
    EXPECT_EQ(6500, highest);
}

// The version record reads "V3.3.0 NASR 2026-02-19": AIRAC cycle 2602 took effect that
// day. The records' state CA is the Garmin region K2.
TEST_F(NasrPlanner, ExportNamesTheCycleAndRegionOfTheSubscription) {
    for (const char* text : {"KSFO", "KPRB", "", "y"}) line(text);
    test_common::enter_route();
    xc_plan plan = xc_plan_of_route();
    EXPECT_EQ("2602", plan.cycle);
    xc_output fms, fpl;
    ASSERT_TRUE(xc_export(XC_FMS, plan, fms)) << fms.error;
    EXPECT_NE(std::string::npos, fms.bytes.find("\nCYCLE 2602\n")) << fms.bytes;
    ASSERT_TRUE(xc_export(XC_FPL, plan, fpl)) << fpl.error;
    EXPECT_NE(std::string::npos, fpl.bytes.find("<identifier>KSFO</identifier>\n"
                                                "      <type>AIRPORT</type>\n"
                                                "      <country-code>K2</country-code>"))
        << fpl.bytes;
}

// Two NDBs are SB, in California and in Indiana. Each exported point takes the state of
// the record at its position, also when its record pointer is the one a look-up by name
// gives (as after loading a route file).
TEST_F(NasrPlanner, SharedIdentifierTakesTheStateOfTheRecordAtThePoint) {
    std::vector<xc_candidate> sb = xc_database_lookup("SB   ");
    ASSERT_EQ(2u, sb.size());
    ASSERT_NE(std::string(sb[0].rec.state, 2), std::string(sb[1].rec.state, 2));
    route_reset();
    for (const xc_candidate& c : sb) ASSERT_EQ(0, route_insert_fix(c.rec, route_count - 1, c.ptr));
    for (int i = 0; i < route_count; ++i) route_side[i].rec_ptr = -1;
    xc_plan plan = xc_plan_of_route();
    ASSERT_EQ(2u, plan.points.size());
    for (size_t i = 0; i < sb.size(); ++i)
        EXPECT_EQ(std::string(sb[i].rec.state, 2), std::string(plan.points[i].state, 2)) << i;
}

}  // namespace
