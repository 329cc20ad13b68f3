// Weight and balance: the worked example on the C172 of data/, the CG moving out of the
// envelope as fuel burns, limits, damaged files, the loading file and the plot.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "planner/flight/wb.h"
#include "planner/flight/wb_file.h"
#include "planner/flight/wb_loading.h"
#include "planner/flight/wb_plot.h"
#include "planner/flight/wb_report.h"
#include "tests/common/temp_dir.h"
#include "tests/flight/wb_fixture.h"

namespace {

// Worked example, C172S of data/C172.wb (arms in in, weights in lb, moments in lb-in):
//
//   Empty (typical)     1680.0 lb x 39.0  =  65520
//   Front seats          340.0 lb x 37.0  =  12580
//   Rear seats           150.0 lb x 73.0  =  10950
//   Baggage area 1        50.0 lb x 95.0  =   4750
//   Baggage area 2        20.0 lb x 123.0 =   2460   (1 + 2 together 70 lb of 120)
//   Fuel 40.0 gal x 6 =  240.0 lb x 48.0  =  11520
//   Ramp                2480.0 lb            107780   CG 107780 / 2480 = 43.46 in
//     forward limit at 2480 lb: 35.0 + 6.0 x (2480 - 1950) / 600 = 40.30; aft 47.3
//     margin min(43.46 - 40.30, 47.30 - 43.46) = 3.16 in; weight margin 2558 - 2480 = 78 lb
//   Run-up 1.4 gal = 8.4 lb x 48 = 403.2
//   Takeoff             2471.6 lb            107376.8 CG 43.44 in
//     forward limit 35.0 + 6.0 x 521.6 / 600 = 40.22; margin 3.23 in; 2550 - 2471.6 = 78 lb
//   Plan 20.0 gal (run-up included) = 120 lb x 48 = 5760
//   Landing             2360.0 lb            102020   CG 43.23 in
//     forward limit 35.0 + 6.0 x 410 / 600 = 39.10; margin min(4.13, 4.07) = 4.07 in
TEST(WeightBalance, WorkedExampleOfTheC172) {
    // The five stations come in the order front seats, rear seats, baggage 1, baggage 2, fuel. The
    // load vector has to follow that order, because each entry is matched to its station by
    // position. Seats and baggage are in pounds and the fuel entry is in gallons.
    const wb_aircraft a = c172();
    ASSERT_EQ(a.stations.size(), 5u);
    const std::vector<double> load = {340, 150, 50, 20, 40};
    const wb_result r = wb_compute(a, load, 1.4, 20.0);

    // One row per phase, in the order ramp, takeoff, landing, since the loop indexes this table
    // with the phase number. The weight margin is taken against 2558 lb on the ramp and 2550 lb
    // afterwards, so landing has 2550 - 2360 = 190 lb.
    struct expected {
        double weight, moment, cg, fwd, cg_margin, weight_margin;
    } const cases[] = {
        {2480.0, 107780.0, 43.46, 40.30, 3.16, 78},
        {2471.6, 107376.8, 43.44, 40.22, 3.23, 78},
        {2360.0, 102020.0, 43.23, 39.10, 4.07, 190},
    };
    for (int ph = 0; ph < WB_PHASES; ++ph) {
        const wb_point& p = r.point[ph];
        const expected& e = cases[ph];
        SCOPED_TRACE(wb_phase_name(ph));
        // The expected figures are rounded, so the tolerances must cover the rounding: the takeoff
        // weight margin is really 2550 - 2471.6 = 78.4 lb, against 78 in the table.
        EXPECT_NEAR(p.weight, e.weight, 0.5);
        EXPECT_NEAR(p.moment, e.moment, 1.0);
        EXPECT_NEAR(p.cg, e.cg, 0.05);
        EXPECT_NEAR(p.fwd, e.fwd, 0.05);
        // The aft limit is the same at all three weights, so it is compared exactly, without an
        // allowance for interpolation or rounding.
        EXPECT_NEAR(p.aft, 47.3, 1e-9);
        EXPECT_NEAR(p.cg_margin, e.cg_margin, 0.05);
        EXPECT_NEAR(p.weight_margin, e.weight_margin, 1.0);
        EXPECT_TRUE(p.ok);
    }
    // 40 gal less the plan's 20 leaves 20. The run-up is already inside the plan's fuel; taking it
    // off a second time would give 18.6.
    EXPECT_NEAR(r.point[WB_LANDING].fuel, 20.0, 1e-9);
    EXPECT_NEAR(r.combined_weight[0], 70, 1e-9);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(wb_warnings(a, r).empty());

    // The table shows the same figures.
    std::string table;
    // The lines are joined into one string so that a whole row, column spacing included, can be
    // searched for, and so that a failure prints the full table.
    for (const wb_report_line& l : wb_report(a, load, r, {1.4, 20.0, 4.2, false}))
        table += l.text + "\n";
    // The moment column is in thousands of lb-in: 107780 shows as 107.78. A change of column width
    // or rounding breaks these matches.
    EXPECT_NE(
        table.find("Ramp       2480.0   107.78   43.46    2558    +78   40.3- 47.3  +3.16 ok"),
        std::string::npos)
        << table;
    EXPECT_NE(
        table.find("Landing    2360.0   102.02   43.23    2550   +190   39.1- 47.3  +4.07 ok"),
        std::string::npos)
        << table;
    // Station numbers in the table count from 1, so the tank at index 4 is row 5. The row gives
    // both units: 40.0 gal x 6 = 240.0 lb, and 240 x 48.0 = 11520, shown as 11.52.
    EXPECT_NE(table.find(" 5 Fuel (usable)          48.0  40.0 gal   240.0    11.52  max 53 gal"),
              std::string::npos)
        << table;
}

// Tanks forward of the CG: the CG moves aft as they empty.
//   Ramp: 1800 + 340 front + 340 rear + 100 bag + 60 gal (360 lb) = 2940 lb,
//         144000 + 28900 + 40800 + 14000 + 27000 = 254700 lb-in, CG 86.63 in
//   Takeoff (1 gal, 6 lb x 75): 2934 lb, 254250, CG 86.66 in: inside 78-88
//   Landing (55 gal, 330 lb x 75 = 24750): 2610 lb, 229950, CG 88.10 in: 0.10 in aft
TEST(WeightBalance, InsideAtTakeoffOutsideAtLandingAsTheFuelBurns) {
    const wb_aircraft a = parsed(TAIL_HEAVY_WB);
    // The 55 gal burned include the 1 gal of run-up, so landing is the ramp weight less 55 x 6 =
    // 330 lb: 2940 - 330 = 2610 lb.
    const wb_result r = wb_compute(a, {340, 340, 100, 60}, 1.0, 55.0);
    EXPECT_NEAR(r.point[WB_RAMP].cg, 86.63, 0.05);
    EXPECT_TRUE(r.point[WB_TAKEOFF].ok);
    EXPECT_NEAR(r.point[WB_TAKEOFF].cg, 86.66, 0.05);
    EXPECT_FALSE(r.point[WB_LANDING].ok);
    EXPECT_NEAR(r.point[WB_LANDING].weight, 2610, 0.5);
    EXPECT_NEAR(r.point[WB_LANDING].cg, 88.10, 0.05);
    // The margin is signed and goes negative outside the envelope: 88.00 - 88.10 = -0.10 in. The
    // tolerance is small enough that a margin with the wrong sign fails.
    EXPECT_NEAR(r.point[WB_LANDING].cg_margin, -0.10, 0.05);
    // One phase outside its limits is enough to fail the whole loading, even though the takeoff is
    // within them.
    EXPECT_FALSE(r.ok);
    const auto warnings = wb_warnings(a, r);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "W&B: Landing CG 88.10 in is aft of the Normal limit 88.00 in");

    // Starts false so that a report with no Landing row fails too. The row must carry both the
    // warn flag and the word OUT at its end.
    bool landing_marked = false;
    for (const wb_report_line& l : wb_report(a, {340, 340, 100, 60}, r, {1, 55, 0, false}))
        if (l.text.rfind("Landing", 0) == 0) landing_marked = l.warn && l.text.ends_with("OUT");
    EXPECT_TRUE(landing_marked);
}

TEST(WeightBalance, StationCombinedWeightAndFuelLimits) {
    const wb_aircraft a = c172();
    // The baggage pair case keeps each area within its own maximum, 100 of 120 lb and 40 of 50 lb,
    // so only the sum of 140 lb is over. The ramp case is 1680 + 400 + 400 + 50 + 10 x 6 = 2590
    // lb, 32 above 2558.
    struct {
        const char* what;
        std::vector<double> load;
        double total_fuel;
        const char* warning;
    } const cases[] = {
        {"baggage 1 over",
         {170, 0, 130, 0, 20},
         10,
         "W&B: Baggage area 1 130 lb is over its 120 lb"},
        {"baggage together",
         {170, 0, 100, 40, 20},
         10,
         "W&B: Baggage 1 and 2 140 lb is over 120 lb"},
        {"tank over",
         {170, 0, 0, 0, 60},
         10,
         "W&B: Fuel (usable) holds 60.0 gal, more than its 53"},
        {"ramp over",
         {400, 400, 50, 0, 10},
         5,
         "W&B: Ramp weight 2590 lb is over the maximum 2558 lb by 32"},
        {"plan burns more",
         {170, 0, 0, 0, 10},
         12,
         "W&B: the plan burns more fuel than the tanks hold"},
    };
    for (const auto& c : cases) {
        const wb_result r = wb_compute(a, c.load, 1.4, c.total_fuel);
        const auto w = wb_warnings(a, r);
        EXPECT_FALSE(r.ok) << c.what;
        // The warning is searched for among the others because one loading can break several
        // limits: 130 lb in baggage 1 also exceeds the 120 lb allowed for both areas together.
        EXPECT_NE(std::find(w.begin(), w.end(), c.warning), w.end())
            << c.what << ": " << (w.empty() ? "" : w[0]);
    }
    // The ramp may carry its taxi allowance above the envelope's top: 2555 lb is
    // checked against the limits at 2550 lb.
    const wb_result ramp = wb_compute(a, {400, 340, 0, 0, 22.5}, 1.4, 10);
    // 1680 + 400 + 340 + 22.5 x 6 = 2555 lb. The run-up burns 8.4 lb of it, so the takeoff weighs
    // 2546.6 lb and is under 2550 by its own weight.
    EXPECT_NEAR(ramp.point[WB_RAMP].weight, 2555, 1e-6);
    EXPECT_TRUE(ramp.point[WB_RAMP].ok);
    EXPECT_TRUE(ramp.point[WB_TAKEOFF].ok);
}

TEST(WeightBalance, EnvelopeLimitsAtAWeight) {
    const wb_aircraft a = c172();
    const wb_envelope& e = a.envelopes[0];
    // The lowest and highest weights of the envelope, 1500 and 2550 lb, belong to it; one pound
    // beyond either is out of range. Between 1950 and 2550 lb the forward limit is interpolated:
    // at 2250 lb it is 35 + 6 x 300 / 600 = 38.
    struct {
        double weight;
        bool in_range;
        double fwd, aft;
    } const cases[] = {
        {1500, true, 35.0, 47.3}, {1950, true, 35.0, 47.3}, {2250, true, 38.0, 47.3},
        {2550, true, 41.0, 47.3}, {2551, false, 0, 0},      {1499, false, 0, 0},
    };
    for (const auto& c : cases) {
        double fwd = 0, aft = 0;
        EXPECT_EQ(wb_cg_limits(e, c.weight, fwd, aft), c.in_range) << c.weight;
        // Outside the weight range there are no limits to compare, so only the returned false
        // counts.
        if (!c.in_range) continue;
        EXPECT_NEAR(fwd, c.fwd, 1e-9) << c.weight;
        EXPECT_NEAR(aft, c.aft, 1e-9) << c.weight;
    }
}

TEST(WeightBalanceFile, TheC172FileHoldsThePublishedFigures) {
    const wb_aircraft a = c172();
    EXPECT_EQ(a.description, "Cessna 172S Skyhawk");
    EXPECT_DOUBLE_EQ(a.max_ramp, 2558);
    EXPECT_DOUBLE_EQ(a.max_takeoff, 2550);
    EXPECT_DOUBLE_EQ(a.max_landing, 2550);
    EXPECT_DOUBLE_EQ(a.fuel_density, 6.0);
    // A maximum of 0 means that the station has no limit of its own: the worked example puts 340
    // lb on the front seats without a warning. The tank's 53 is in gallons, the baggage maxima are
    // in pounds.
    const double arms[] = {37, 73, 95, 123, 48}, maxes[] = {0, 0, 120, 50, 53};
    for (int i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(a.stations[std::size_t(i)].arm, arms[i]);
        EXPECT_DOUBLE_EQ(a.stations[std::size_t(i)].max, maxes[i]);
    }
    EXPECT_TRUE(a.stations[4].tank);
    ASSERT_EQ(a.combined.size(), 1u);
    // Stations are held as indices counted from 0, so 2 and 3 are baggage areas 1 and 2.
    EXPECT_EQ(a.combined[0].stations, (std::vector<int>{2, 3}));
    EXPECT_DOUBLE_EQ(a.combined[0].max, 120);
    ASSERT_EQ(a.envelopes.size(), 1u);
    EXPECT_EQ(a.envelopes[0].vertices.size(), 5u);
}

TEST(WeightBalanceFile, ADamagedFileIsRefusedWithItsLine) {
    const std::string head = "empty 1680 arm 39\nfuel_density 6\nmax_takeoff 2550\n";
    const std::string tail =
        "station front 37 - Front\ntank fuel 48 53 Fuel\nenvelope Normal\n"
        "35 1500\n35 2550\n47 2550\n47 1500\n";
    struct {
        std::string text;
        int line;
        const char* reason;
    } const cases[] = {
        {"empty 1680 arm x\n", 1, "\"x\" is no number (arm)"},
        {head + "stashion rear 73 - Rear\n" + tail, 4, "\"stashion\" is no keyword"},
        {head + tail + "limit front+bag2 120 Baggage\n", 11,
         "limit names \"bag2\", no station given before it"},
        {head + "station front 37 - A\nstation front 40 - B\n" + tail, 5,
         "station \"front\" given twice"},
        {head + "station bag1 95 -5 Baggage\n" + tail, 4, "maximum must be above 0"},
        {head + "envelope Normal\n35 1500\n35 2550\n" + tail, 7,
         "envelope \"Normal\" has fewer than 3 points"},
        {head + "station front 37 - Front\n", 5, "no envelope"},
        {head + tail + "47 1500 12\n", 11, "an envelope point is a CG and a weight"},
        {"empty 1680 arm 39\nmax_takeoff 2550\n" + tail, 10, "tanks but no fuel_density"},
        {head + std::string(250, 'x') + "\n", 4, "longer than 200 characters"},
    };
    for (const auto& c : cases) {
        wb_aircraft a;
        a.description = "untouched";
        wb_file_error e;
        EXPECT_FALSE(wb_parse(c.text, a, e)) << c.reason;
        EXPECT_EQ(e.line, c.line) << c.reason;
        EXPECT_EQ(e.reason, c.reason);
        // A refused file must leave the caller's aircraft as it was, so the marker set before the
        // call has to survive.
        EXPECT_EQ(a.description, "untouched");
    }
    wb_file_error e{7, "\"x\" is no number (arm)"};
    EXPECT_EQ(wb_error_text("C172.wb", e), "C172.wb line 7: \"x\" is no number (arm)");
}

TEST(WeightBalanceLoading, ThePresetSharesThePlanFuelAndTheFileKeepsTheLoading) {
    const wb_aircraft a = c172();
    wb_loading l;
    l.load["front"] = 340;
    l.load["bag1"] = 20;
    // Loads are stored by station name and come out in station order, with 0 for a station that
    // has none. The tank takes the plan's 30.5 gal while the fuel is shared with the plan.
    EXPECT_EQ(wb_loads(a, l, 30.5), (std::vector<double>{340, 0, 20, 0, 30.5}));
    l.fuel_from_plan = false;
    l.load["fuel"] = 40;
    l.load["gone"] = 5;  // a station of another aircraft stays in the loading
    EXPECT_EQ(wb_loads(a, l, 30.5), (std::vector<double>{340, 0, 20, 0, 40}));

    test_common::temp_dir dir("wb_loading");
    std::string error;
    ASSERT_TRUE(wb_loading_write(dir.file("KSFOKSNS.WB"), l, "C172", error)) << error;
    wb_loading back;
    wb_file_error e;
    bool missing = true;
    ASSERT_TRUE(wb_loading_read(dir.file("KSFOKSNS.WB"), back, e, missing)) << e.reason;
    // The whole map is compared, so the entry for a station the C172 lacks must survive the file
    // as well.
    EXPECT_EQ(back.load, l.load);
    EXPECT_FALSE(back.fuel_from_plan);
    EXPECT_EQ(back.aircraft, "C172");

    EXPECT_FALSE(wb_loading_read(dir.file("NONE.WB"), back, e, missing));
    EXPECT_TRUE(missing);
    // The first line is valid and the second is not: a load must be a number to its last
    // character, so the leading 3 is not accepted alone.
    EXPECT_FALSE(wb_loading_parse("fuel typed\nload front 3x0\n", back, e));
    EXPECT_EQ(e.line, 2);
    EXPECT_EQ(e.reason, "\"3x0\" is no load");
    EXPECT_EQ(back.load, l.load);  // untouched
}

TEST(WeightBalancePlot, TheEnvelopeAndThePointsInPlotCoordinates) {
    const wb_aircraft a = c172();
    const wb_result r = wb_compute(a, {340, 150, 50, 20, 40}, 1.4, 20.0);
    const wb_plot p = wb_plot_layout(a, r, 100, 50, 500, 400);
    // CG 34.5 .. 47.8 rounds out to steps of 2 in, 1450 .. 2600 lb to steps of 200 lb.
    EXPECT_DOUBLE_EQ(p.cg_lo, 34);
    EXPECT_DOUBLE_EQ(p.cg_hi, 48);
    EXPECT_DOUBLE_EQ(p.weight_lo, 1400);
    EXPECT_DOUBLE_EQ(p.weight_hi, 2600);
    ASSERT_EQ(p.envelopes.size(), 1u);
    // (35.0, 1500) sits 1/14 across and 1100/1200 down.
    EXPECT_NEAR(p.envelopes[0][0].x, 100 + 500.0 / 14, 1e-9);
    EXPECT_NEAR(p.envelopes[0][0].y, 50 + 400.0 * 1100 / 1200, 1e-9);
    for (int ph = 0; ph < WB_PHASES; ++ph) {
        // Both axes are linear across the 500 by 400 area whose corner is at 100, 50. Weight is
        // measured down from the top: the ramp point, 2480 lb, is at y = 50 + 400 x 120 / 1200 =
        // 90.
        EXPECT_NEAR(p.point[ph].x, 100 + 500 * (r.point[ph].cg - 34) / 14, 1e-9);
        EXPECT_NEAR(p.point[ph].y, 50 + 400 * (2600 - r.point[ph].weight) / 1200, 1e-9);
        EXPECT_TRUE(p.point_ok[ph]);
    }
    EXPECT_EQ(p.cg_ticks.size(), 8u);  // 34, 36 ... 48
    // Ticks include both ends of the axis, so the last CG tick is at the right edge, 100 + 500.
    EXPECT_DOUBLE_EQ(p.cg_ticks.back().at, 600);
    EXPECT_EQ(p.weight_ticks.size(), 7u);  // 1400, 1600 ... 2600
    // Weight ticks run upwards from the lightest, so the first is at the bottom edge, 50 + 400.
    EXPECT_DOUBLE_EQ(p.weight_ticks.front().at, 450);
}

}  // namespace
