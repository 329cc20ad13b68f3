// The canvas's three outputs: the PNG file, the sixel string decoded back by libsixel's
// own sixel2png, and the half-block cells with their terminal text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/graphics/canvas.h"
#include "platform/graphics/halfblock.h"
#include "platform/graphics/png.h"
#include "platform/graphics/sixel.h"
#include "tests/common/temp_dir.h"
#include "tests/graphics/ansi_cells.h"
#include "tests/graphics/png_read.h"

namespace {

// A canvas with every colour, thin lines, a circle and text on a blue background.
canvas test_picture() {
    canvas c;
    gr_set_bk_colour(c, 1);
    for (int i = 0; i < CANVAS_COLOURS; ++i) {
        gr_set_fill(c, GR_SOLID_FILL, i);
        gr_bar(c, i * 40, 0, i * 40 + 39, 39);
    }
    gr_set_colour(c, 14);
    gr_line(c, 0, 479, 639, 40);
    gr_set_colour(c, 12);
    gr_circle(c, 320, 240, 100);
    gr_set_colour(c, 11);
    gr_text(c, 300, 300, "KSFO");
    return c;
}

}  // namespace

TEST(Png, WritesWhatTheCanvasShows) {
    test_common::temp_dir dir("png");
    canvas c = test_picture();
    const std::string path = dir.file("chart.png");
    ASSERT_EQ(gr_write_png(c, path), "");
    rgb_image back;
    std::string error;
    ASSERT_TRUE(read_png(path, back, error)) << error;
    EXPECT_EQ(count_differences(back, canvas_rgb(c)), 0);

    // A second picture replaces the first, and no temporary file stays behind.
    gr_clear(c);
    ASSERT_EQ(gr_write_png(c, path), "");
    ASSERT_TRUE(read_png(path, back, error)) << error;
    EXPECT_EQ(back.at(5, 5), gr_palette[1]);
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) files += e.exists();
    EXPECT_EQ(files, 1);
}

TEST(Png, FailureNamesTheFileAndLeavesNothing) {
    test_common::temp_dir dir("png");
    canvas c;
    const std::string missing = dir.file("no/such/dir/chart.png");
    std::string message = gr_write_png(c, missing);
    EXPECT_NE(message.find(missing), std::string::npos) << message;
    // A target that cannot be replaced (a directory with something in it): the rename
    // fails, the directory stays, and the temporary file is gone.
    const std::string taken = dir.file("taken");
    std::filesystem::create_directories(taken + "/inside");
    message = gr_write_png(c, taken);
    EXPECT_NE(message.find(taken), std::string::npos) << message;
    EXPECT_TRUE(std::filesystem::is_directory(taken + "/inside"));
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
    EXPECT_EQ(files, 0);
}

TEST(Sixel, DecodesBackToTheSamePicture) {
    if (std::system("command -v sixel2png >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "sixel2png (libsixel-bin) is not installed";
    test_common::temp_dir dir("sixel");
    canvas c = test_picture();
    std::string sixel = gr_sixel(c);
    ASSERT_FALSE(sixel.empty());
    EXPECT_EQ(sixel.compare(0, 2, "\x1bP"), 0);
    EXPECT_EQ(sixel.substr(sixel.size() - 2), "\x1b\\");
    {
        std::ofstream out(dir.file("chart.six"), std::ios::binary);
        out << sixel;
    }
    const std::string command =
        "sixel2png -i " + dir.file("chart.six") + " -o " + dir.file("back.png");
    ASSERT_EQ(std::system(command.c_str()), 0);
    rgb_image back;
    std::string error;
    ASSERT_TRUE(read_png(dir.file("back.png"), back, error)) << error;
    ASSERT_EQ(back.width, CANVAS_WIDTH);
    ASSERT_EQ(back.height, CANVAS_HEIGHT);
    EXPECT_TRUE(nearest_colours(back) == nearest_colours(canvas_rgb(c)));
}

TEST(HalfBlocks, ScaleKeepsTheProportionsWithinTheArea) {
    struct {
        int cols, rows, want_cols, want_rows;
    } cases[] = {
        {80, 24, 64, 24},       // height bound: 10 canvas pixels a cell pixel
        {160, 60, 160, 60},     // exactly 4
        {200, 60, 160, 60},     // wider than needed
        {160, 100, 160, 60},    // higher than needed
        {1000, 400, 640, 240},  // never blown up
        {0, 10, 0, 0},
    };
    canvas c;
    for (const auto& k : cases) {
        auto p = gr_half_block_cells(c, k.cols, k.rows);
        EXPECT_EQ(p.cols, k.want_cols) << k.cols << "x" << k.rows;
        EXPECT_EQ(p.rows, k.want_rows) << k.cols << "x" << k.rows;
        EXPECT_EQ(p.cells.size(), size_t(p.cols) * size_t(p.rows));
    }
}

TEST(HalfBlocks, ThinLinesStayVisibleOverAreaFills) {
    canvas c;
    gr_set_bk_colour(c, 1);
    gr_set_fill(c, GR_SOLID_FILL, 4);
    gr_bar(c, 0, 0, 319, 479);  // left half red
    gr_set_colour(c, 14);
    gr_line(c, 0, 203, 639, 203);              // one pixel high, across both halves
    auto p = gr_half_block_cells(c, 160, 60);  // 4 x 4 canvas pixels a cell pixel
    ASSERT_EQ(p.cols, 160);
    auto cell = [&](int col, int row) { return p.cells[size_t(row) * 160 + size_t(col)]; };
    // Row 203 lies in cell pixel 50, the upper half of cell row 25.
    EXPECT_EQ(cell(10, 25), (gr_cell_colours{14, 4}));
    EXPECT_EQ(cell(120, 25), (gr_cell_colours{14, 1}));
    EXPECT_EQ(cell(10, 5), (gr_cell_colours{4, 4}));
    EXPECT_EQ(cell(120, 5), (gr_cell_colours{1, 1}));
}

TEST(HalfBlocks, TerminalTextCarriesEveryCell) {
    canvas c = test_picture();
    auto p = gr_half_block_cells(c, 100, 30);
    std::string text = gr_half_blocks(p, 3);
    EXPECT_EQ(text.compare(0, 6, "\x1b[3;1H"), 0);
    EXPECT_EQ(text.substr(text.size() - 4), "\x1b[0m");
    auto back = ansi_cells(text, p.cols, p.rows + 2, true);
    // The text is laid over its cells as letters; every other cell is the picture's.
    ASSERT_EQ(p.texts.size(), 1u);
    const gr_cell_text& label = p.texts[0];
    EXPECT_EQ(label.text, "KSFO");
    EXPECT_EQ(label.colour, 11);
    EXPECT_NE(text.find("KSFO"), std::string::npos);
    for (int row = 0; row < p.rows; ++row)
        for (int col = 0; col < p.cols; ++col) {
            const bool letter = row == label.row && col >= label.col && col < label.col + 4;
            const gr_cell_colours want = letter
                                             ? gr_cell_colours{254, 254}
                                             : p.cells[size_t(row) * size_t(p.cols) + size_t(col)];
            ASSERT_EQ(back[size_t(row + 2) * size_t(p.cols) + size_t(col)], want)
                << col << "," << row;
        }
    EXPECT_EQ(gr_ansi_foreground(1), 34);   // PC blue
    EXPECT_EQ(gr_ansi_foreground(12), 91);  // PC light red
    EXPECT_EQ(gr_ansi_foreground(14), 93);  // PC yellow
}

TEST(HalfBlocks, TextsThatWouldShareOrTouchACellAreLeftOutAfterTheFirst) {
    canvas c;
    gr_set_bk_colour(c, 1);
    gr_set_colour(c, 14);
    gr_text(c, 100, 100, "FIRST");
    gr_text(c, 112, 102, "CLASH");  // a cell or two to the right: the same cells
    gr_text(c, 100, 200, "APART");
    gr_text(c, 630, 300, "EDGE");           // past the right edge of the picture
    gr_text(c, 100 + 5 * 8, 200, "TOUCH");  // right after APART: would read APARTTOUCH
    gr_text(c, 100 + 6 * 8, 240, "ALONE");  // a row of its own
    auto p = gr_half_block_cells(c, 80, 24);
    std::vector<std::string> shown;
    for (const gr_cell_text& t : p.texts) shown.push_back(t.text);
    EXPECT_EQ(shown, (std::vector<std::string>{"FIRST", "APART", "ALONE"}));
}
