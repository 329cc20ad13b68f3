// The canvas's drawing operations as pixels: each case draws on a cleared canvas and
// compares a small window around the shape with a picture ('#' a pixel in the drawing
// colour, '.' one left at 0).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/canvas.h"
#include "platform/graphics/font8x8.h"

namespace {

// The window of w x h pixels from (x, y) as rows of '#' (colour `colour`), '.' (0) and
// '?' (any other colour).
std::vector<std::string> window_of(const canvas& c, int x, int y, int w, int h, int colour) {
    std::vector<std::string> rows;
    for (int r = 0; r < h; ++r) {
        std::string row;
        for (int k = 0; k < w; ++k) {
            uint8_t p = gr_get_pixel(c, x + k, y + r);
            // A colour that is neither the wanted one nor 0 becomes '?', so a shape drawn in the
            // wrong colour fails the comparison instead of passing as blank.
            row += p == colour ? '#' : p == 0 ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// Makes one string of the rows, so that a single comparison covers the whole window and a failure
// prints both pictures line by line.
std::string joined(const std::vector<std::string>& rows) {
    std::string s;
    for (const auto& r : rows) s += r + "\n";
    return s;
}

// The size of `expected` also sets the size of the window: the width comes from its first row, so
// every row must be equally long.
struct shape_case {
    const char* name;
    std::function<void(canvas&)> draw;
    int x, y;  // top-left of the window compared
    std::vector<std::string> expected;
};

}  // namespace

TEST(Canvas, ShapesAsPixels) {
    const shape_case cases[] = {
        {"line, both ends included",
         [](canvas& c) { gr_line(c, 1, 1, 5, 3); },
         0,
         0,
         {".......", ".#.....", "..##...", "....##.", "......."}},
        {"thick line widened across its short axis",
         [](canvas& c) {
             // The line gains one pixel on either side: the horizontal one at y = 2 covers rows 1
             // to 3, the vertical one at x = 8 covers columns 7 to 9.
             gr_set_thickness(c, GR_THICK_WIDTH);
             gr_line(c, 1, 2, 5, 2);
             gr_line(c, 8, 1, 8, 3);
         },
         0,
         0,
         {"..........", ".#####.###", ".#####.###", ".#####.###", ".........."}},
        {"circle of radius 3",
         [](canvas& c) { gr_circle(c, 10, 10, 3); },
         6,
         6,
         {".........", "...###...", "..#...#..", ".#.....#.", ".#.....#.", ".#.....#.", "..#...#..",
          "...###...", "........."}},
        {"circle with pixels twice as wide as high: twice the height",
         [](canvas& c) {
             // The radius counts along x and is doubled along y: radius 2 around (10, 10) reaches
             // x 8 to 12 but y 6 to 14.
             gr_set_aspect(c, 20000, 10000);
             gr_circle(c, 10, 10, 2);
         },
         7,
         5,
         {"......", "...#..", "..#.#.", ".#...#", ".#...#", ".#...#", ".#...#", ".#...#", "..#.#.",
          "...#..", "......"}},
        {"flat filled triangle of a route fix",
         [](canvas& c) {
             gr_set_fill(c, GR_SOLID_FILL, 15);
             const gr_point tri[] = {{6, 5}, {10, 3}, {14, 5}};
             gr_fill_poly(c, tri);
         },
         5,
         2,
         {"...........", "....##.....", "..######...", ".#########.", "..........."}},
        {"bar filled with a pattern and no outline",
         [](canvas& c) {
             gr_set_fill(c, GR_LTSLASH_FILL, 15);
             // The corners come in reverse order, yet the bar covers x 2 to 7 and y 0 to 3. Within
             // it the pattern sets just the pixels where x + y = 7; the others stay 0.
             gr_bar(c, 7, 3, 2, 0);
         },
         0,
         0,
         {".......#", "......#.", ".....#..", "....#...", "........"}},
        {"text in the 8 x 8 font",
         [](canvas& c) { gr_text(c, 1, 1, "A"); },
         0,
         0,
         {"..........", "...###....", "..##.##...", ".##...##..", ".#######..", ".##...##..",
          ".##...##..", ".##...##..", ".........."}},
    };
    for (const auto& k : cases) {
        // A new canvas for each case keeps the thickness, aspect and fill set by one from reaching
        // the next. Cases that set no colour rely on the initial drawing colour being 15.
        canvas c;
        k.draw(c);
        auto got = window_of(c, k.x, k.y, int(k.expected[0].size()), int(k.expected.size()), 15);
        EXPECT_EQ(joined(got), joined(k.expected)) << k.name;
    }
}

TEST(Canvas, DrawingOffTheCanvasIsClipped) {
    canvas c;
    gr_line(c, -20, -20, 3, 3);
    gr_circle(c, CANVAS_WIDTH - 1, CANVAS_HEIGHT - 1, 40);
    gr_set_fill(c, GR_SOLID_FILL, 2);
    gr_bar(c, -100, 470, 5, 900);
    // All three corners lie outside, but the triangle surrounds the whole canvas: at x = 0 its
    // upper edge runs near y = -663.
    const gr_point far[] = {{-1000, -1000}, {2000, 10}, {10, 3000}};
    gr_fill_poly(c, far);
    gr_text(c, CANVAS_WIDTH - 4, CANVAS_HEIGHT - 4, "WWW");
    EXPECT_EQ(gr_get_pixel(c, 0, 0), 2);  // inside the polygon
    EXPECT_EQ(gr_get_pixel(c, 0, CANVAS_HEIGHT - 1), 2);
    // Reads outside give 0 and don't wrap to a neighbouring row, whose pixels hold 2 after the
    // polygon.
    EXPECT_EQ(gr_get_pixel(c, -1, 5), 0);
    EXPECT_EQ(gr_get_pixel(c, CANVAS_WIDTH, 5), 0);
    EXPECT_EQ(c.pixels.size(), size_t(CANVAS_WIDTH) * CANVAS_HEIGHT);
}

TEST(Canvas, ColourZeroShowsTheBackgroundAndFillSettingsComeBack) {
    canvas c;
    gr_set_bk_colour(c, 1);
    gr_set_fill(c, GR_SOLID_FILL, 4);
    // Both end columns are painted, so pixels 0 to 3 hold 4; the empty fill below then resets 2
    // and 3 to 0.
    gr_bar(c, 0, 0, 3, 0);
    gr_fill_settings saved = gr_get_fill(c);
    gr_set_fill(c, GR_EMPTY_FILL, 9);
    gr_bar(c, 2, 0, 3, 0);  // an empty fill paints background
    gr_set_fill(c, saved.pattern, saved.colour);
    EXPECT_EQ(gr_get_fill(c).pattern, GR_SOLID_FILL);
    EXPECT_EQ(gr_get_fill(c).colour, 4);
    EXPECT_EQ(gr_display_colour(c, 0, 0), 4);
    EXPECT_EQ(gr_get_pixel(c, 2, 0), 0);
    EXPECT_EQ(gr_display_colour(c, 2, 0), 1);
    EXPECT_EQ(gr_display_colour(c, 100, 100), 1);
    // Colour numbers wrap at 16, so 19 is kept as 3.
    gr_set_colour(c, 16 + 3);
    EXPECT_EQ(c.colour, 3);
}

TEST(Canvas, FontHasTheGlyphsOfTheLabels) {
    // Every printable ASCII character but the blank sets some pixel; the blank none.
    for (int ch = 33; ch < 127; ++ch) {
        int set = 0;
        // Counts the glyph rows with at least one bit set, not single pixels.
        for (uint8_t row : gr_font8x8[ch]) set += row != 0;
        EXPECT_GT(set, 0) << char(ch);
    }
    for (uint8_t row : gr_font8x8[int(' ')]) EXPECT_EQ(row, 0);
}
