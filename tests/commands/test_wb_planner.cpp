// Weight and balance in the planner: the form on the sample route, red where a limit is
// broken, the envelope chart and its PNG, "Check route", the loading saved and loaded with
// the route, a damaged file refused with its line, and `routex wb`.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/route_file.h"
#include "planner/commands/check_route.h"
#include "planner/commands/route_file_commands.h"
#include "planner/commands/wb_command.h"
#include "planner/flight/navlog.h"
#include "planner/flight/route_check.h"
#include "planner/flight/wb_session.h"
#include "planner/flight/winds_forecast.h"
#include "planner/output/wb_chart.h"
#include "planner/route/route_files.h"
#include "planner/screen/menu.h"
#include "planner/shell/commands.h"
#include "tests/common/sample_session.h"
#include "tests/flight/wb_fixture.h"
#include "tests/utilities/program_run.h"

namespace {

using test_common::read_file;
using test_common::write_file;

constexpr uint8_t WARNING = 0x4F;  // white on red

// The sample database with KSFO - KMRY at 6500 ft in the C172, the route files in a
// directory of the test's own, which is also the current directory (the chart's PNG).
class WbPlannerTest : public SampleScreenTest {
  protected:
    void SetUp() override {
        planner_reset();
        ASSERT_NO_FATAL_FAILURE(open_session());
        routes = dir.path() + "/";
        route_dir = routes.c_str();
        ASSERT_TRUE(getcwd(cwd, sizeof cwd));
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        test_common::append_fix("KSFO");
        test_common::append_fix("KMRY");
        operating_altitude = 6500;
        navlog_compute();
    }
    void TearDown() override {
        ASSERT_EQ(chdir(cwd), 0);
        planner_reset();
        unsetenv("NAV_FILES");
    }
    // The form's rows as text, and the attribute of a row's first character.
    static std::string form() {
        std::string s;
        for (int r = 2; r < 25; ++r) s += screen_text(1, r, 78) + "\n";
        return s;
    }
    static int row_of(const std::string& start) {
        for (int r = 2; r < 25; ++r)
            if (screen_text(1, r, int(start.size())) == start) return r;
        return -1;
    }

    test_common::temp_dir dir{"wb_planner"};
    std::string routes;
    char cwd[4096] = {};
};

TEST_F(WbPlannerTest, TheFormLoadsStationsAndShowsBrokenLimitsInRed) {
    const double plan = wb_route_fuel().total;
    ASSERT_GT(plan, aircraft.runup_fuel);
    // Front seats 340 lb, rear 400, baggage 100, then the form waits for its next key.
    key_script({'1'});
    line("340");
    key_script({'2'});
    line("400");
    key_script({'3'});
    line("100");
    EXPECT_THROW(weight_balance(), key_script_exhausted);
    const std::string shown = form();
    EXPECT_NE(shown.find(" 1 Front seats            37.0             340.0    12.58"),
              std::string::npos)
        << shown;
    // The tanks hold the plan and its 30-minute VFR reserve at 8.4 gal/h.
    char fuel[80];
    std::snprintf(fuel, sizeof fuel, "Fuel gal: ramp %.1f (plan + 4.2 reserve)", plan + 4.2);
    EXPECT_NE(shown.find(fuel), std::string::npos) << shown;
    // 1680 + 340 + 400 + 100 + fuel: the ramp is over 2558 lb, in red; "Check route" says so.
    const int ramp = row_of("Ramp");
    ASSERT_GT(ramp, 0) << shown;
    EXPECT_EQ(screen_attr(1, ramp), WARNING);
    EXPECT_NE(screen_attr(1, row_of(" 1 Front seats")), WARNING);
    EXPECT_NE(shown.find("OUT OF LIMITS"), std::string::npos);
    bool listed = false;
    for (const route_warning& w : route_check(route_table, flight_params, aircraft))
        if (w.kind == WARN_WEIGHT_BALANCE && w.text.starts_with("W&B: Ramp weight")) listed = true;
    EXPECT_TRUE(listed);

    // G draws the envelope and writes its PNG; any key comes back to the form.
    fresh_screen();
    key_script({'G', 'x', KEY_ESC});
    weight_balance();
    EXPECT_TRUE(std::filesystem::exists(dir.file(CHART_WB_PNG)));
    EXPECT_DOUBLE_EQ(wb_session.loading.load["rear"], 400);
    EXPECT_TRUE(wb_session.loading.fuel_from_plan);

    // A typed fuel fixes the tanks; P gives them the plan again.
    fresh_screen();
    key_script({'5'});
    line("20");
    key_script({KEY_ESC});
    weight_balance();
    EXPECT_FALSE(wb_session.loading.fuel_from_plan);
    EXPECT_DOUBLE_EQ(wb_session.loading.load["fuel"], 20);
    fresh_screen();
    key_script({'p', KEY_ESC});
    weight_balance();
    EXPECT_TRUE(wb_session.loading.fuel_from_plan);
}

// A figure no station can hold (more than the whole aircraft may weigh: a slip of the
// keys, whose weights would burst the form's columns) is refused and the load kept.
TEST_F(WbPlannerTest, ALoadHeavierThanTheAircraftIsRefused) {
    const struct {
        uint16_t key;
        const char *typed, *station, *box;
    } cases[] = {
        {'3', "9999999", "bag1", "Not a load: 9999999 (above the 2558 lb max ramp)"},
        {'5', "500", "fuel", "Not a load: 500 (above the 2558 lb max ramp)"},
        {'1', "-5", "front", "Not a load: -5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        wb_session.loading = wb_loading{};
        fresh_screen();
        key_script({c.key});
        line(c.typed);
        EXPECT_THROW(weight_balance(), key_script_exhausted);
        EXPECT_EQ(error_box_text(), c.box);
        EXPECT_EQ(wb_session.loading.load.count(c.station), 0u);
    }
    // The heaviest a station may hold still goes in.
    wb_session.loading = wb_loading{};
    fresh_screen();
    key_script({'3'});
    line("2558");
    key_script({KEY_ESC});
    weight_balance();
    EXPECT_DOUBLE_EQ(wb_session.loading.load["bag1"], 2558);
}

TEST_F(WbPlannerTest, TheLoadingIsSavedAndLoadedWithTheRoute) {
    const int count = route_count;
    // A route nobody loaded gets no loading file.
    line("EMPTY");
    route_save();
    ASSERT_TRUE(std::filesystem::exists(dir.file("EMPTY.ROU")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("EMPTY.WB")));
    wb_session.loading.load["front"] = 190;
    wb_session.loading.load["bag1"] = 35;
    line("WBTEST");
    route_save();
    ASSERT_TRUE(std::filesystem::exists(dir.file("WBTEST.ROU")));
    ASSERT_TRUE(std::filesystem::exists(dir.file("WBTEST.WB")));
    // The route file is the route table alone, as before.
    EXPECT_EQ(std::filesystem::file_size(dir.file("WBTEST.ROU")),
              2u + 119u * unsigned(route_count));

    wb_session.loading = wb_loading{};
    line("WBTEST");
    route_load(nullptr);
    EXPECT_DOUBLE_EQ(wb_session.loading.load["front"], 190);
    EXPECT_DOUBLE_EQ(wb_session.loading.load["bag1"], 35);

    // A damaged loading file is refused with its line; the route still loads.
    write_file(dir.file("WBTEST.WB"), "fuel plan\nload front lots\n");
    line("WBTEST");
    EXPECT_EQ(box_after(cmd_load_route), "WBTEST.WB line 2: \"lots\" is no load");
    EXPECT_EQ(route_count, count);
}

TEST_F(WbPlannerTest, ADamagedFileLeavesThePlannerWithoutWeightAndBalance) {
    test_common::temp_dir nav("wb_nav");
    std::filesystem::copy_file(ZELM_SAMPLE_DB "/C172.dat", nav.file("C172.dat"));
    write_file(nav.file("C172.wb"), "empty 1680 arm 39\nfuel_density 6\nmax_takeof 2550\n");
    setenv("NAV_FILES", (nav.path() + "/").c_str(), 1);
    EXPECT_EQ(wb_reload(), nullptr);
    EXPECT_EQ(wb_session.error, "C172.wb line 3: \"max_takeof\" is no keyword");
    EXPECT_EQ(box_after(cmd_weight_balance), "C172.wb line 3: \"max_takeof\" is no keyword");
    const auto warnings = route_check(route_table, flight_params, aircraft);
    ASSERT_FALSE(warnings.empty());
    EXPECT_EQ(warnings.back().text,
              "W&B: C172.wb line 3: \"max_takeof\" is no keyword (no weight and balance)");
}

TEST(WbChart, TheEnvelopeAndThePointsInTheirColours) {
    canvas c;
    const wb_aircraft a = parsed(TAIL_HEAVY_WB);
    wb_chart_draw(c, a, wb_compute(a, {340, 340, 100, 60}, 1.0, 55.0), "Tail-heavy");
    int envelope = 0, ok = 0, out = 0;
    for (uint8_t p : c.pixels) {
        envelope += p == WB_CHART_ENVELOPE[0];
        ok += p == WB_CHART_OK;
        out += p == WB_CHART_OUT;
    }
    EXPECT_GT(envelope, 1000);  // a thick outline round the plot
    EXPECT_GT(ok, 60);          // ramp and takeoff within the limits
    EXPECT_GT(out, 30);         // landing beyond the aft limit
}

// A route file of two points whose log burns `fuel` (run-up included).
void write_route(const std::string& path, float runup, float leg) {
    std::vector<waypoint> w(2);
    for (waypoint& p : w) waypoint_blank(p);
    std::memcpy(w[0].ident, "KSFO ", 5);
    std::memcpy(w[1].ident, "KMRY ", 5);
    w[0].fuel = runup;
    w[1].fuel = leg;
    w[0].alt_mark = w[1].alt_mark = 'D';
    w[0].altitude = w[1].altitude = 6500;
    ASSERT_EQ(route_file_save(path, w.data(), 2), RF_OK);
}

TEST(RoutexWb, PrintsTheTableAndSaysWhenALimitIsBroken) {
    program_run::temp_dir d("routex_wb");
    ASSERT_NO_FATAL_FAILURE(write_route(d.file("TRIP.ROU"), 1.4f, 18.6f));
    write_file(d.file("TRIP.WB"),
               "aircraft C172\nfuel typed\nload front 340\nload rear 150\n"
               "load bag1 50\nload bag2 20\nload fuel 40\n");
    // The worked example of the tests of the computation, from the route's loading.
    auto r = program_run::run("routex", d.path(), {"wb", "TRIP.ROU"}, "", ZELM_SAMPLE_DB "/");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Weight and balance: TRIP.ROU, Cessna 172S Skyhawk\n"), std::string::npos)
        << r.out;
    EXPECT_NE(
        r.out.find("Landing    2360.0   102.02   43.23    2550   +190   39.1- 47.3  +4.07 ok"),
        std::string::npos)
        << r.out;

    // The tail-heavy aircraft lands beyond its aft limit: status 3, the line says why.
    std::filesystem::copy_file(ZELM_SAMPLE_DB "/C172.dat", d.file("TAIL.dat"));
    write_file(d.file("TAIL.wb"), TAIL_HEAVY_WB);
    ASSERT_NO_FATAL_FAILURE(write_route(d.file("TAIL.ROU"), 1.0f, 54.0f));
    write_file(d.file("TAIL.WB"),
               "fuel typed\nload front 340\nload rear 340\nload bag 100\n"
               "load main 60\n");
    r = program_run::run("routex", d.path(), {"wb", "TAIL.ROU"}, "", d.path() + "/", -1,
                         {"AIRCRAFT=TAIL"});
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.out.find("W&B: Landing CG 88.10 in is aft of the Normal limit 88.00 in"),
              std::string::npos)
        << r.out;

    // A damaged file stops it with the line.
    write_file(d.file("TAIL.wb"), std::string(TAIL_HEAVY_WB) + "limit bag+cargo 50 Both\n");
    r = program_run::run("routex", d.path(), {"wb", "TAIL.ROU"}, "", d.path() + "/", -1,
                         {"AIRCRAFT=TAIL"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(
        r.err.find("routex: TAIL.wb line 14: limit names \"cargo\", no station given before it"),
        std::string::npos)
        << r.err;
}

}  // namespace

namespace {

TEST(WbMenu, RouteOptionsHoldsWeightAndBalanceUnderItsInitial) {
    const menu_item* route = nullptr;
    for (const menu_item* m = main_menu; m->text[0]; ++m)
        if (std::strcmp(m->text, "Route options") == 0) route = m->submenu;
    ASSERT_NE(route, nullptr);
    const menu_item* first_w = nullptr;
    for (const menu_item* s = route; s->text[0]; ++s)
        if (!first_w && s->text[0] == 'W') first_w = s;
    ASSERT_NE(first_w, nullptr);
    EXPECT_STREQ(first_w->text, "Weight and balance");
    EXPECT_EQ(first_w->cmd, &cmd_weight_balance);
}

}  // namespace
