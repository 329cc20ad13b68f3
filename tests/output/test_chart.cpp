// The route chart on the canvas: the mapping, the symbols as pixels, the radar file, the
// labels and de-duplication of hand-made routes, and the charts of the sample route
// compared with the expected pictures in fixtures/ (ZELM_WRITE_FIXTURES=1 writes them
// anew from the current drawing, to be looked at before they are committed).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "navdb/path.h"
#include "planner/commands/chart_commands.h"
#include "planner/output/chart.h"
#include "planner/shell/main_loop.h"
#include "platform/break.h"
#include "platform/graphics/png.h"
#include "platform/graphics/sixel.h"
#include "tests/common/small_database.h"
#include "tests/common/temp_dir.h"
#include "tests/graphics/png_read.h"
#include "tests/output/hand_route.h"
#include "tests/route/display_fixture.h"

namespace {

using chart_test::DEG;
using chart_test::put_entry;

// True when some pixel of the rectangle [x0, x1) x [y0, y1) has the colour.
bool any_pixel(const canvas& c, int x0, int y0, int x1, int y1, int colour) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (gr_get_pixel(c, x, y) == colour) return true;
    return false;
}

// The index of the last route entry with this 5-character identifier, or -1.
int entry_index(const char (&ident)[6]) {
    int found = -1;
    for (int i = 0; i < route_count; ++i)
        if (std::memcmp(route_wpt[i].ident, ident, 5) == 0) found = i;
    return found;
}

std::string fixture(const std::string& name) {
    return std::string(ZELM_TEST_DIR) + "/fixtures/" + name;
}

// The canvas compared with an expected picture: at most `tolerance` pixels may differ
// (a last-bit difference of a course or distance moves a pixel or two).
void expect_like_fixture(const canvas& c, const std::string& name, int tolerance = 200) {
    const std::string path = fixture(name);
    if (std::getenv("ZELM_WRITE_FIXTURES")) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_EQ(gr_write_png(c, path), "");
    }
    rgb_image expected;
    std::string error;
    ASSERT_TRUE(read_png(path, expected, error)) << error;
    int differ = count_differences(canvas_rgb(c), expected);
    EXPECT_GE(differ, 0) << name << ": size differs";
    EXPECT_LE(differ, tolerance) << name;
}

class ChartTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        old_dir = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
    }
    void TearDown() override {
        std::filesystem::current_path(old_dir);
        break_flag = 0;
        DisplayTest::TearDown();
    }
    void write_radar(const std::string& text) {
        std::ofstream out(dir.file(RADAR_FILE_NAME));
        out << text;
    }
    test_common::temp_dir dir{"chart"};
    std::filesystem::path old_dir;
};

}  // namespace

TEST(ChartMapping, ScalesAndCentresTheBox) {
    struct {
        const char* name;
        chart_box box;
        int xasp, yasp;
        chart_map want;
    } cases[] = {
        // 20 x 10 degrees: the longitudes fill the width; X_s above 10 xa, so Y_s is
        // X_s / xa x ya, and the latitudes are centred 76 pixels down.
        {"wide", {0, 10 * DEG, 0, 20 * DEG}, 10000, 10000, {72000000, 44360000, 115384, 110000}},
        // 1 x 10 degrees: the latitudes fill the height, the longitudes centred.
        {"tall", {0, 10 * DEG, 0, DEG}, 10000, 10000, {25244928, 36000000, 75156, 75156}},
        // Small box, pixels taller than wide (xa < ya): Y_s = X_s x ya / xa.
        {"small, EGA aspect", {0, DEG / 10, 0, DEG}, 7750, 10000, {3600000, 1960245, 5769, 7443}},
    };
    for (const auto& k : cases) {
        canvas c;
        gr_set_aspect(c, k.xasp, k.yasp);
        chart_map m = chart_mapping(c, k.box);
        EXPECT_EQ(m.x0, k.want.x0) << k.name;
        EXPECT_EQ(m.y0, k.want.y0) << k.name;
        EXPECT_EQ(m.xs, k.want.xs) << k.name;
        EXPECT_EQ(m.ys, k.want.ys) << k.name;
    }
    // North up, west left: the north-west corner at the margins' top-left, the south-east
    // corner at the bottom-right of the drawing area (624 x 479).
    canvas c;
    chart_box wide{0, 10 * DEG, 0, 20 * DEG};
    chart_map m = chart_mapping(c, wide);
    gr_point nw = chart_point(m, wide.max_lat, wide.max_lon);
    gr_point se = chart_point(m, wide.min_lat, wide.min_lon);
    EXPECT_EQ(nw.x, 0);
    EXPECT_EQ(nw.y, 76);
    EXPECT_EQ(se.x, 624);
    EXPECT_EQ(se.y, 403);
    chart_box tall{0, 10 * DEG, 0, DEG};
    m = chart_mapping(c, tall);
    EXPECT_EQ(chart_point(m, tall.max_lat, tall.max_lon).x, 288);
    EXPECT_EQ(chart_point(m, tall.max_lat, tall.max_lon).y, 0);
    EXPECT_EQ(chart_point(m, tall.min_lat, tall.min_lon).x, 335);
    EXPECT_EQ(chart_point(m, tall.min_lat, tall.min_lon).y, 479);
    // A single point (no span) gets a scale of 1, not a division by zero.
    m = chart_mapping(c, {DEG, DEG, DEG, DEG});
    EXPECT_GE(m.xs, 1);
    EXPECT_GE(m.ys, 1);
}

TEST(ChartMapping, WidenedBoxReachesOutOnTheDiagonals) {
    chart_box box{37 * DEG, 38 * DEG, 122 * DEG, 123 * DEG};
    chart_box w = chart_widen(box, 15.0);
    // 15 nm on 315 degrees: about 10.6 nm north (0.177 degree) and farther west.
    EXPECT_NEAR(double(w.max_lat - box.max_lat) / DEG, 15.0 * 0.7071 / 60, 0.002);
    EXPECT_GT(w.max_lon, box.max_lon);
    EXPECT_LT(w.min_lat, box.min_lat);
    EXPECT_LT(w.min_lon, box.min_lon);
}

TEST(ChartSymbols, DrawnAsPixels) {
    canvas c;
    mono_display = 0;
    chart_airport(c, 100, 100);
    // Circle of radius 6, thick vertical ticks 6-9 above and below, thin ones beside.
    for (auto [x, y] : {std::pair{106, 100}, {94, 100}, {100, 94}, {100, 106}})
        EXPECT_EQ(gr_get_pixel(c, x, y), CHART_SYMBOL) << x << "," << y;
    for (int dx : {-1, 0, 1})
        for (int y : {91, 93, 107, 109}) EXPECT_EQ(gr_get_pixel(c, 100 + dx, y), CHART_SYMBOL);
    EXPECT_EQ(gr_get_pixel(c, 100, 90), 0);
    for (int x : {91, 93, 107, 109}) EXPECT_EQ(gr_get_pixel(c, x, 100), CHART_SYMBOL);
    EXPECT_EQ(gr_get_pixel(c, 100, 99), 0);  // thin: one pixel high
    EXPECT_EQ(gr_get_pixel(c, 92, 99), 0);
    EXPECT_EQ(gr_get_pixel(c, 100, 100), 0);

    chart_colour(c, CHART_ROUTE);
    chart_fix(c, 50, 50);
    for (auto [x, y] : {std::pair{46, 51}, {50, 49}, {54, 51}, {50, 50}, {50, 51}})
        EXPECT_EQ(gr_get_pixel(c, x, y), CHART_ROUTE) << x << "," << y;
    EXPECT_EQ(gr_get_pixel(c, 50, 48), 0);
    EXPECT_EQ(gr_get_pixel(c, 50, 52), 0);

    chart_ndb(c, 200, 200);
    for (int r : {2, 4, 6}) EXPECT_EQ(gr_get_pixel(c, 200 + r, 200), CHART_SYMBOL) << r;
    for (int r : {3, 5}) EXPECT_EQ(gr_get_pixel(c, 200 + r, 200), 0) << r;
    chart_navaid(c, 300, 300);
    EXPECT_EQ(gr_get_pixel(c, 303, 300), CHART_SYMBOL);
    EXPECT_EQ(gr_get_pixel(c, 302, 300), 0);

    // Labels: below at (x + 8, y + 4), above at (x + 8, y - 10); at most 5 characters.
    chart_label(c, 400, 100, "ABCDEFG", false, CHART_LABEL);
    EXPECT_TRUE(any_pixel(c, 408, 104, 448, 112, CHART_LABEL));
    EXPECT_FALSE(any_pixel(c, 448, 104, 470, 112, CHART_LABEL));
    EXPECT_FALSE(any_pixel(c, 400, 90, 470, 103, CHART_LABEL));
    chart_label(c, 400, 300, "ABC", true, CHART_LABEL_TWEB);
    EXPECT_TRUE(any_pixel(c, 408, 290, 432, 298, CHART_LABEL_TWEB));
    EXPECT_FALSE(any_pixel(c, 400, 299, 470, 320, CHART_LABEL_TWEB));
}

TEST(ChartSymbols, BlackAndWhiteSetsNoColour) {
    canvas c;
    mono_display = 1;
    chart_start(c);
    chart_airport(c, 100, 100);
    chart_label(c, 100, 100, "KSFO", true, CHART_LABEL);
    mono_display = 0;
    EXPECT_EQ(c.bk_colour, 0);
    EXPECT_EQ(gr_get_pixel(c, 106, 100), 15);
    EXPECT_TRUE(any_pixel(c, 108, 90, 140, 98, 15));
}

TEST(Radar, LinesAndLevels) {
    struct {
        const char* line;
        bool drawn;
        int lat_tenths, lon_tenths, level;
    } cases[] = {
        {"3707201\n", true, 370, 1220, 1},
        {"3707204 trailing text", true, 370, 1220, 4},
        {"370720123\n", true, 370, 1220, 1},  // only column 7 is the level
        {" 37 723\n", true, 37, 572, 3},      // blanks before the digits
        {"0007201\n", false, 0, 0, 0},        // latitude 0
        {"3700001\n", false, 0, 0, 0},        // longitude 0
        {"3707200\n", false, 0, 0, 0},        // level 0
        {"370720\n", false, 0, 0, 0},         // no level at all
        {"37O7201\n", false, 0, 0, 0},        // a letter is no number
        {"\n", false, 0, 0, 0},
        {"3707209\n", true, 370, 1220, 9},
    };
    for (const auto& k : cases) {
        radar_cell cell{};
        EXPECT_EQ(radar_parse(k.line, cell), k.drawn) << k.line;
        if (!k.drawn || !radar_parse(k.line, cell)) continue;
        EXPECT_EQ(cell.lat, k.lat_tenths * 360000) << k.line;
        EXPECT_EQ(cell.lon, k.lon_tenths * 360000) << k.line;
        EXPECT_EQ(cell.level, k.level) << k.line;
    }
    // Levels 1-4 as the colour table has them; above 4 the brightest magenta.
    const int want[] = {2, 14, 4, 5, 13, 13, 13, 13, 13};
    for (int level = 1; level <= 9; ++level) EXPECT_EQ(radar_colour(level), want[level - 1]);
}

TEST(Radar, CellsFilledAroundTheirCentreAndFillSettingsKept) {
    canvas c;
    mono_display = 0;
    gr_set_fill(c, GR_HATCH_FILL, 7);
    // 2 x 2 degrees from 37N 122W: 1 degree is about 239 pixels high.
    chart_map m = chart_mapping(c, {36 * DEG, 38 * DEG, 121 * DEG, 123 * DEG});
    test_common::temp_dir dir("radar");
    const std::string path = dir.file("radar.dat");
    {
        std::ofstream out(path);
        out << "3707201\n3657155\n3757150\n0007153\n";
    }
    std::FILE* f = std::fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr);
    chart_radar_file(c, m, f);
    std::fclose(f);
    gr_point a = chart_point(m, 37 * DEG, 122 * DEG);
    EXPECT_EQ(gr_get_pixel(c, a.x, a.y), 2);
    // 0.15 degree (about 36 pixels) each way, no farther.
    EXPECT_EQ(gr_get_pixel(c, a.x - 30, a.y + 30), 2);
    EXPECT_EQ(gr_get_pixel(c, a.x + 40, a.y), 0);
    EXPECT_EQ(gr_get_pixel(c, a.x, a.y - 40), 0);
    gr_point b = chart_point(m, int32_t(36.5 * DEG), int32_t(121.5 * DEG));
    EXPECT_EQ(gr_get_pixel(c, b.x, b.y), 13);
    gr_point z = chart_point(m, int32_t(37.5 * DEG), int32_t(121.5 * DEG));
    EXPECT_EQ(gr_get_pixel(c, z.x, z.y), 0);  // level 0: skipped
    EXPECT_EQ(gr_get_fill(c).pattern, GR_HATCH_FILL);
    EXPECT_EQ(gr_get_fill(c).colour, 7);
}

TEST_F(ChartTest, LabelsFollowTheLegAndAutomaticPointsAreNamedOrLeftBare) {
    put_entry(0, 37.0, 122.0, "AAA", "V", 45.0);    // north-east: label below
    put_entry(1, 37.5, 121.5, "*R01", "*", 180.0);  // automatic RNAV, south: above
    put_entry(2, 37.0, 121.3, "*V001", "*", 0.0);   // automatic VOR waypoint
    put_entry(3, 36.8, 121.2, "**TOC", "*", 90.0);  // computed
    put_entry(4, 36.5, 121.0, "BBB", "A", 0.0);
    plot_item items[10];
    ASSERT_EQ(chart_plot_items(items), 5);
    EXPECT_STREQ(items[0].label, "AAA");
    EXPECT_EQ(items[0].kind, PLOT_FIX);
    EXPECT_EQ(items[0].angle, 45);
    EXPECT_STREQ(items[1].label, "<WP1");
    EXPECT_STREQ(items[2].label, "*V001");
    EXPECT_STREQ(items[4].label, "BBB");
    EXPECT_EQ(items[4].kind, PLOT_AIRPORT);

    canvas c;
    ASSERT_EQ(chart_draw_route(c), 0);
    chart_map m = chart_mapping(c, chart_widen({int32_t(36.5 * DEG), int32_t(37.5 * DEG),
                                                int32_t(121.0 * DEG), int32_t(122.0 * DEG)},
                                               15.0));
    auto at = [&](int i) { return chart_point(m, route_wpt[i].lat, route_wpt[i].lon); };
    gr_point p = at(0);
    EXPECT_TRUE(any_pixel(c, p.x + 8, p.y + 4, p.x + 32, p.y + 12, CHART_LABEL));
    EXPECT_FALSE(any_pixel(c, p.x + 8, p.y - 10, p.x + 32, p.y - 2, CHART_LABEL));
    p = at(1);
    EXPECT_TRUE(any_pixel(c, p.x + 8, p.y - 10, p.x + 40, p.y - 2, CHART_LABEL));
    EXPECT_FALSE(any_pixel(c, p.x + 8, p.y + 4, p.x + 40, p.y + 12, CHART_LABEL));
    for (int i : {2, 3}) {
        p = at(i);
        EXPECT_FALSE(any_pixel(c, p.x + 8, p.y - 10, p.x + 48, p.y + 12, CHART_LABEL)) << i;
    }
    // The route line skips the computed point: the straight line from *V001 to BBB
    // passes its midpoint.
    gr_point v = at(2), b = at(4);
    EXPECT_EQ(gr_get_pixel(c, (v.x + b.x) / 2, (v.y + b.y) / 2), CHART_ROUTE);
    EXPECT_EQ(c.bk_colour, CHART_BACKGROUND);
}

TEST_F(ChartTest, CoursesAndRadialsOfADamagedRouteFileAreNoAngle) {
    // What random bytes loaded as a route give: no int16 holds these.
    put_entry(0, 37.0, 122.0, "AAA", "V", -2.6e266);
    put_entry(1, 37.5, 121.5, "BBB", "V", std::nan(""));
    std::memcpy(route_wpt[1].ref_ident, "SFO  ", 5);
    route_wpt[1].radial = 1e30f;
    plot_item items[4];
    ASSERT_EQ(chart_plot_items(items), 3);
    for (int i : {0, 1, 2}) EXPECT_EQ(items[i].angle, 0) << i;
    canvas c;
    EXPECT_EQ(chart_draw_route(c), 0);
}

TEST_F(ChartTest, PointsAtOnePlaceOfOneKindAreDrawnOnce) {
    put_entry(0, 37.0, 122.0, "AAA", "V", 45.0);
    put_entry(1, 37.0, 122.0, "BBB", "V", 45.0);
    put_entry(2, 37.5, 121.5, "CCC", "V", 0.0);
    canvas twice;
    ASSERT_EQ(chart_draw_route(twice), 0);
    route_reset();
    put_entry(0, 37.0, 122.0, "AAA", "V", 45.0);
    put_entry(1, 37.5, 121.5, "CCC", "V", 0.0);
    canvas once;
    ASSERT_EQ(chart_draw_route(once), 0);
    EXPECT_TRUE(twice.pixels == once.pixels);
    // One entry draws nothing.
    route_reset();
    put_entry(0, 37.0, 122.0, "AAA", "V", 0.0);
    canvas none;
    EXPECT_EQ(chart_draw_route(none), 1);
    EXPECT_FALSE(any_pixel(none, 0, 0, CANVAS_WIDTH, CANVAS_HEIGHT, CHART_ROUTE));
}

TEST_F(ChartTest, SampleRouteMatchesTheExpectedPicture) {
    build_route();
    canvas c;
    ASSERT_EQ(chart_draw_route(c), 0);
    expect_like_fixture(c, "sample_route.png");

    // The same picture as sixels, decoded back by libsixel's own decoder.
    if (std::system("command -v sixel2png >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "sixel2png (libsixel-bin) is not installed";
    {
        std::ofstream out(dir.file("chart.six"), std::ios::binary);
        out << gr_sixel(c);
    }
    const std::string command =
        "sixel2png -i " + dir.file("chart.six") + " -o " + dir.file("back.png");
    ASSERT_EQ(std::system(command.c_str()), 0);
    rgb_image back, expected;
    std::string error;
    ASSERT_TRUE(read_png(dir.file("back.png"), back, error)) << error;
    ASSERT_EQ(gr_write_png(c, dir.file("chart.png")), "");
    ASSERT_TRUE(read_png(dir.file("chart.png"), expected, error)) << error;
    EXPECT_TRUE(nearest_colours(back) == nearest_colours(expected));
}

TEST_F(ChartTest, LegCloseUpWithRadarAndIntersectionsMatchesTheExpectedPicture) {
    build_route();
    // The leg from SNS to KMRY, with GILRO - SNS before it and KMRY - BSR after it.
    const int sns = entry_index("SNS  ");
    ASSERT_GE(sns, 0);
    route_cursor = int16_t(sns);
    radar_file = 1;
    include_intersections = 1;
    write_radar("3677171\n3667162\n3667183\n3657174\n3647175\n3667170\n");
    canvas c;
    int unknown = -1;
    ASSERT_EQ(chart_draw_leg(c, unknown), 0);
    EXPECT_EQ(unknown, 0);
    expect_like_fixture(c, "sample_leg.png");

    // Radar off: the cells are gone, the rest is the same.
    radar_file = 0;
    canvas plain;
    ASSERT_EQ(chart_draw_leg(plain, unknown), 0);
    int differ = 0;
    for (size_t i = 0; i < c.pixels.size(); ++i) differ += c.pixels[i] != plain.pixels[i];
    EXPECT_GT(differ, 1000);
    EXPECT_TRUE(any_pixel(c, 0, 0, CANVAS_WIDTH, CANVAS_HEIGHT, 13));  // the level-5 cell
    EXPECT_FALSE(any_pixel(plain, 0, 0, CANVAS_WIDTH, CANVAS_HEIGHT, 13));
}

TEST_F(ChartTest, LegCloseUpFromAComputedPointIsTheLegItLiesOn) {
    build_route();
    const int toc = entry_index("**TOC");
    ASSERT_GT(toc, 0);
    route_cursor = int16_t(toc);
    canvas from_toc;
    int unknown = 0;
    ASSERT_EQ(chart_draw_leg(from_toc, unknown), 0);
    route_cursor = int16_t(toc - 1);
    canvas from_start;
    ASSERT_EQ(chart_draw_leg(from_start, unknown), 0);
    EXPECT_TRUE(from_toc.pixels == from_start.pixels);
    // The last entry alone: a box round that one point.
    route_cursor = int16_t(route_count - 1);
    canvas last;
    ASSERT_EQ(chart_draw_leg(last, unknown), 0);
    chart_map m = chart_mapping(
        last, chart_widen({route_wpt[route_count - 1].lat, route_wpt[route_count - 1].lat,
                           route_wpt[route_count - 1].lon, route_wpt[route_count - 1].lon},
                          42.0));
    gr_point p = chart_point(m, route_wpt[route_count - 1].lat, route_wpt[route_count - 1].lon);
    EXPECT_NEAR(p.x, 312, 2);
    EXPECT_NEAR(p.y, 240, 2);
    // Its label above it in the route's colour; the airport's own label, the same text at
    // the same point, is not drawn a second time.
    EXPECT_TRUE(any_pixel(last, p.x + 8, p.y - 10, p.x + 40, p.y - 2, CHART_ROUTE));
    EXPECT_FALSE(any_pixel(last, p.x + 8, p.y - 10, p.x + 40, p.y - 2, CHART_LABEL));
}

// The commands as the key loop runs them, headless: the text screen before and after, the
// PNG file in the current directory, the key that ends the picture.
TEST_F(ChartTest, GraphRouteWritesThePictureAndGivesTheScreenBack) {
    build_route();
    const std::vector<uint16_t> before(video_cells, video_cells + SCREEN_CELLS);
    key_script({'x'});
    command_run(cmd_graph_route);
    EXPECT_EQ(key_script_left(), 0u);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), video_cells)) << screen_dump();
    canvas c;
    ASSERT_EQ(chart_draw_route(c), 0);
    rgb_image written;
    std::string error;
    ASSERT_TRUE(read_png(dir.file(CHART_ROUTE_PNG), written, error)) << error;
    EXPECT_EQ(count_differences(written, canvas_rgb(c)), 0);

    // A Ctrl-C from before the picture does not end it: it waits for its key. (Ctrl-C
    // during the picture is the terminal test's.)
    std::filesystem::remove(dir.file(CHART_ROUTE_PNG));
    break_flag = 1;
    key_script({'x'});
    command_run(cmd_graph_route);
    EXPECT_EQ(break_flag, 0);
    EXPECT_EQ(key_script_left(), 0u);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), video_cells));
    EXPECT_TRUE(std::filesystem::exists(dir.file(CHART_ROUTE_PNG)));

    // A file that cannot be replaced: the picture is still shown, nothing else is lost.
    std::filesystem::remove(dir.file(CHART_ROUTE_PNG));
    std::filesystem::create_directories(dir.file(CHART_ROUTE_PNG) + "/kept");
    key_script({'x'});
    command_run(cmd_graph_route);
    EXPECT_EQ(key_script_left(), 0u);
    EXPECT_TRUE(std::filesystem::is_directory(dir.file(CHART_ROUTE_PNG) + "/kept"));
    EXPECT_TRUE(std::equal(before.begin(), before.end(), video_cells));
}

TEST_F(ChartTest, ChartsOfTooShortARouteDrawNothing) {
    key_script({'x'});
    command_run(cmd_graph_route);
    command_run(cmd_nearest_graphics);
    put_entry(0, 37.0, 122.0, "AAA", "V", 0.0);
    command_run(cmd_graph_route);
    EXPECT_EQ(key_script_left(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir.file(CHART_ROUTE_PNG)));
    // One entry is enough for the close-up.
    command_run(cmd_nearest_graphics);
    EXPECT_EQ(key_script_left(), 0u);
    EXPECT_TRUE(std::filesystem::exists(dir.file(CHART_LEG_PNG)));
}

// The chart reads the records from the mapped data files, and sees a record the
// database rewrites in place (fix maintenance marking it deleted) at once.
TEST_F(ChartTest, ARecordRewrittenUnderneathIsDrawnAsItIsNow) {
    ap_reset();
    nav_record airport = nav_record_blank();
    field_set(airport.ident, "KAAA");
    field_set(airport.fac, "A");
    airport.lat = int32_t(37.0 * DEG);
    airport.lon = int32_t(122.0 * DEG);
    airport.runway = 5000;
    airport.flags = NAV_FLAG_NFDC;
    ASSERT_NO_FATAL_FAILURE(test_common::open_written_database(dir.path(), {airport}));
    put_entry(0, 37.0, 122.0, "KAAA", "A", 0.0);
    chart_map m =
        chart_mapping(canvas{}, chart_widen({37 * DEG, 37 * DEG, 122 * DEG, 122 * DEG}, 42.0));
    gr_point p = chart_point(m, 37 * DEG, 122 * DEG);
    int unknown = 0;
    canvas before;
    ASSERT_EQ(chart_draw_leg(before, unknown), 0);
    EXPECT_EQ(gr_get_pixel(before, p.x + 6, p.y), CHART_SYMBOL);

    nav_record found;
    ASSERT_EQ(ap_find(found, airport.ident), AP_FOUND);
    found.status = 'd';
    ASSERT_EQ(ap_update(found, true), 0);
    canvas after;
    ASSERT_EQ(chart_draw_leg(after, unknown), 0);
    EXPECT_NE(gr_get_pixel(after, p.x + 6, p.y), CHART_SYMBOL);
}

TEST_F(ChartTest, UnknownFacilityTypeIsSkippedWithAMessage) {
    ap_reset();
    auto record = [](const char* ident, const char* fac, double lat, double lon) {
        nav_record r = nav_record_blank();
        field_set(r.ident, ident);
        field_set(r.fac, fac);
        r.lat = int32_t(lat * DEG);
        r.lon = int32_t(lon * DEG);
        r.runway = 5000;
        r.flags = NAV_FLAG_NFDC;
        return r;
    };
    ASSERT_NO_FATAL_FAILURE(test_common::open_written_database(
        dir.path(), {record("KAAA", "A", 37.0, 122.0), record("ODD", "Z", 37.1, 122.1)}));
    put_entry(0, 37.0, 122.0, "KAAA", "A", 0.0);

    canvas c;
    int unknown = 0;
    ASSERT_EQ(chart_draw_leg(c, unknown), 0);
    EXPECT_EQ(unknown, 1);
    chart_map m = chart_mapping(c, chart_widen({37 * DEG, 37 * DEG, 122 * DEG, 122 * DEG}, 42.0));
    gr_point p = chart_point(m, 37 * DEG, 122 * DEG);
    EXPECT_EQ(gr_get_pixel(c, p.x + 6, p.y), CHART_SYMBOL);  // the airport is drawn

    // The command says so once the text screen is back; the box waits for Ctrl-Z.
    key_script({'x'});
    EXPECT_THROW(command_run(cmd_nearest_graphics), key_script_exhausted);
    EXPECT_NE(screen_dump().find("RTGRAPH -- unknown NAV facility: 1 record skipped"),
              std::string::npos)
        << screen_dump();
}
