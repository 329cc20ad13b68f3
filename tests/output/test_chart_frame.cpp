// What the chart shows beside its points: labels that do not overlap (two that would,
// moved apart; none overlapping on the sample's charts) nor cover another point's symbol, the grid
// with its labels, the scale and the legend; and the vertical profile.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "planner/output/chart.h"
#include "planner/output/chart_frame.h"
#include "planner/output/chart_labels.h"
#include "planner/output/profile.h"
#include "tests/output/hand_route.h"
#include "tests/route/display_fixture.h"

namespace {

using chart_test::DEG;
using chart_test::put_entry;

struct drawn_text {
    std::string text;
    gr_box box;
};

std::vector<drawn_text> texts_of(const canvas& c) {
    std::vector<drawn_text> out;
    for (const gr_op& op : c.ops)
        if (op.kind == gr_op_kind::text)
            out.push_back({op.text,
                           {op.points[0].x, op.points[0].y, op.points[0].x + gr_text_width(op.text),
                            op.points[0].y + 8}});
    return out;
}

const drawn_text* find_text(const std::vector<drawn_text>& texts, const std::string& t) {
    for (const drawn_text& d : texts)
        if (d.text == t) return &d;
    return nullptr;
}

// Every pair of texts of the chart that cover the same pixels.
std::vector<std::string> overlaps(const canvas& c) {
    std::vector<drawn_text> texts = texts_of(c);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            if (gr_boxes_overlap(texts[i].box, texts[j].box))
                out.push_back(texts[i].text + "/" + texts[j].text);
    return out;
}

using ChartFrameTest = DisplayTest;

}  // namespace

TEST_F(ChartFrameTest, TwoLabelsThatWouldOverlapAreMovedApart) {
    // Two fixes a mile apart, both on legs heading north-east: each label's place is
    // below its point, and those two places overlap.
    put_entry(0, 37.0, 122.0, "AAA", "V", 45.0);
    put_entry(1, 37.012, 121.99, "BBB", "V", 45.0);
    put_entry(2, 36.0, 121.0, "CCC", "V", 180.0);
    canvas c;
    ASSERT_EQ(chart_draw_route(c), 0);
    chart_map m = chart_mapping(c, chart_widen({int32_t(36.0 * DEG), int32_t(37.012 * DEG),
                                                int32_t(121.0 * DEG), int32_t(122.0 * DEG)},
                                               15.0));
    gr_point a = chart_point(m, route_wpt[0].lat, route_wpt[0].lon);
    gr_point b = chart_point(m, route_wpt[1].lat, route_wpt[1].lon);
    const gr_box spec_a{a.x + 8, a.y + 4, a.x + 8 + 24, a.y + 12};
    const gr_box spec_b{b.x + 8, b.y + 4, b.x + 8 + 24, b.y + 12};
    ASSERT_TRUE(gr_boxes_overlap(spec_a, spec_b)) << "the case needs labels that would overlap";

    std::vector<drawn_text> texts = texts_of(c);
    const drawn_text* la = find_text(texts, "AAA");
    const drawn_text* lb = find_text(texts, "BBB");
    ASSERT_NE(la, nullptr);
    ASSERT_NE(lb, nullptr);
    EXPECT_FALSE(gr_boxes_overlap(la->box, lb->box));
    // One of them keeps its place below its point; the other one stands near its own.
    const bool a_kept = la->box.x0 == spec_a.x0 && la->box.y0 == spec_a.y0;
    const bool b_kept = lb->box.x0 == spec_b.x0 && lb->box.y0 == spec_b.y0;
    EXPECT_NE(a_kept, b_kept);
    const drawn_text* moved = a_kept ? lb : la;
    const gr_point& p = a_kept ? b : a;
    EXPECT_LE(std::abs(moved->box.y0 - p.y), 12);
    EXPECT_LE(std::min(std::abs(moved->box.x0 - p.x), std::abs(moved->box.x1 - p.x)), 12);
    EXPECT_TRUE(overlaps(c).empty());
}

// Every text of the chart that covers the symbol (the few pixels round it) of a point.
std::vector<std::string> texts_on_points(const canvas& c, const std::vector<gr_point>& points) {
    std::vector<std::string> out;
    for (const drawn_text& t : texts_of(c))
        for (const gr_point& p : points)
            if (gr_boxes_overlap(t.box, {p.x - 3, p.y - 3, p.x + 4, p.y + 4}))
                out.push_back(t.text);
    return out;
}

TEST_F(ChartFrameTest, ALabelDoesNotCoverTheSymbolOfAnotherPoint) {
    // AAA's leg runs south-east, so its label goes above it first; BBB, the route's last
    // point, lies just there.
    put_entry(0, 37.0, 122.0, "AAA", "V", 135.0);
    put_entry(1, 36.0, 121.0, "CCC", "V", 315.0);
    put_entry(2, 37.018, 121.942, "BBB", "V", 315.0);
    canvas c;
    ASSERT_EQ(chart_draw_route(c), 0);
    chart_map m = chart_mapping(c, chart_widen({int32_t(36.0 * DEG), int32_t(37.018 * DEG),
                                                int32_t(121.0 * DEG), int32_t(122.0 * DEG)},
                                               15.0));
    std::vector<gr_point> points;
    for (int i = 0; i < 3; ++i)
        points.push_back(chart_point(m, route_wpt[i].lat, route_wpt[i].lon));
    const gr_point a = points[0], b = points[2];
    ASSERT_TRUE(
        gr_boxes_overlap(label_box(a.x + 8, a.y - 10, 3), {b.x - 3, b.y - 3, b.x + 4, b.y + 4}))
        << "the case needs a label on a symbol";
    EXPECT_EQ(texts_on_points(c, points), std::vector<std::string>{});
    for (const char* id : {"AAA", "BBB", "CCC"})
        EXPECT_NE(find_text(texts_of(c), id), nullptr) << id;
    EXPECT_TRUE(overlaps(c).empty());
}

TEST_F(ChartFrameTest, SampleChartsHaveGridScaleLegendAndNoOverlappingTexts) {
    build_route();
    canvas route;
    ASSERT_EQ(chart_draw_route(route), 0);
    route_cursor = 3;
    canvas leg;
    int unknown = 0;
    ASSERT_EQ(chart_draw_leg(leg, unknown), 0);
    for (const canvas* c : {&route, &leg}) {
        EXPECT_EQ(overlaps(*c), std::vector<std::string>{});
        std::vector<drawn_text> texts = texts_of(*c);
        bool nm = false, lat = false, lon = false;
        for (const drawn_text& t : texts) {
            nm |= t.text.size() > 3 && t.text.substr(t.text.size() - 3) == " nm";
            lat |= t.text.find('\xF8') != std::string::npos && t.text.back() == 'N';
            lon |= t.text.find('\xF8') != std::string::npos && t.text.back() == 'W';
        }
        EXPECT_TRUE(nm && lat && lon);
        for (const char* legend : {"Airport", "Route fix", "VOR, navaid", "Route"})
            EXPECT_NE(find_text(texts, legend), nullptr) << legend;
    }
    EXPECT_NE(find_text(texts_of(leg), "NDB"), nullptr);  // NDBs are on the close-up
    EXPECT_NE(find_text(texts_of(route), "KSFO"), nullptr);
}

TEST(ChartFrame, RoundStepsAndGridTexts) {
    struct scale_case {
        double px_per_nm;
        int nm;
    };
    for (const scale_case& c : {scale_case{100, 1}, scale_case{10, 10}, scale_case{3.9, 25},
                                scale_case{1.2, 50}, scale_case{0.05, 500}})
        EXPECT_EQ(chart_scale_nm(c.px_per_nm), c.nm) << c.px_per_nm;
    struct step_case {
        double span;
        int step;
    };
    for (const step_case& c : {step_case{5, 1}, step_case{50, 10}, step_case{170, 30},
                               step_case{300, 60}, step_case{1500, 300}})
        EXPECT_EQ(chart_grid_step(c.span), c.step) << c.span;
    EXPECT_EQ(chart_grid_text(int32_t(37.5 * DEG), true),
              "37\xF8"
              "30'N");
    EXPECT_EQ(chart_grid_text(122 * DEG, false), "122\xF8W");
    EXPECT_EQ(chart_grid_text(-3 * DEG - 60000 * 5, true),
              "3\xF8"
              "05'S");
    EXPECT_EQ(chart_grid_text(-10 * DEG, false),
              "10\xF8"
              "E");
}

TEST_F(ChartFrameTest, ProfileMarksTopOfClimbAndDescentOverTheMeas) {
    build_route();
    // The sample route is made of direct legs, which have no MEA: three get one.
    for (int i : {2, 3, 4}) route_wpt[i].mea = int16_t(40 + 5 * i);
    canvas c;
    ASSERT_EQ(profile_draw(c), 0);
    std::vector<drawn_text> texts = texts_of(c);
    EXPECT_NE(find_text(texts, "TOC"), nullptr);
    EXPECT_NE(find_text(texts, "KSFO"), nullptr);
    EXPECT_NE(find_text(texts, "MEA"), nullptr);
    EXPECT_TRUE(overlaps(c).empty());
    // The planned altitude is a line through every point, the cruise altitude highest;
    // each leg with an MEA has its bar.
    int bars = 0, meas = 0;
    const gr_op* line = nullptr;
    for (const gr_op& op : c.ops) {
        if (op.kind == gr_op_kind::bar && op.fill.colour == CHART_MEA) ++bars;
        if (op.kind == gr_op_kind::lines && op.colour == CHART_ROUTE && op.points.size() > 2)
            line = &op;
    }
    for (int i = 1; i < route_count; ++i) meas += route_wpt[i].mea > 0;
    EXPECT_EQ(meas, 3);
    EXPECT_EQ(bars, meas + 1);  // and the legend's
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(int(line->points.size()), route_count);
    // Too short a route draws nothing.
    route_reset();
    put_entry(0, 37.0, 122.0, "AAA", "V", 0.0);
    canvas none;
    EXPECT_EQ(profile_draw(none), 1);
    EXPECT_TRUE(none.ops.empty());
}
