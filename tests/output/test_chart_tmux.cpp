// The chart in a real terminal without sixel graphics (tmux): Alt-G shows the route as
// half-block cells, the same picture as the PNG file it writes, with the file's name
// below it; a key, and Ctrl-C, bring the text screen back exactly as it was, colours
// included, and the planner goes on.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/graphics/canvas.h"
#include "platform/graphics/halfblock.h"
#include "tests/graphics/ansi_cells.h"
#include "tests/graphics/png_read.h"
#include "tests/terminal/tmux_session.h"

namespace {

// 160 x 61 cells: the picture at a quarter of the canvas in each direction on 60 rows,
// the caption on the last.
constexpr int COLS = 160;
constexpr int ROWS = 61;

class ChartTmux : public TmuxSession {
  protected:
    // `through`: a command line that starts the planner in place of the plain one.
    void start_planner(const std::string& through = "") {
        std::filesystem::copy(ZELM_SAMPLE_DB, work, std::filesystem::copy_options::recursive);
        start(COLS, ROWS);
        if (through.empty()) {
            run_zelm();
        } else {
            type(through);
            key("Enter");
        }
        ASSERT_TRUE(wait_planner_screen());
        key("F6");
        ASSERT_TRUE(wait_for(" 1.  Fix:"));
        for (auto [ident, next] : {std::pair{"KSFO", " 2.  Fix"},
                                   {"SFO", " 3.  Fix"},
                                   {"OSI", " 4.  Fix"},
                                   {"KSJC", " 5.  Fix"}}) {
            type(ident);
            key("Enter");
            ASSERT_TRUE(wait_for(next)) << ident;
        }
        key("Enter");
        ASSERT_TRUE(wait_gone("Route entry"));
        ASSERT_TRUE(wait_for("KSJC  A"));
    }
    // The pane with its colours, as tmux writes it back, blanks at the ends of lines kept.
    std::string coloured() { return run(tmux() + " capture-pane -p -e -N"); }
};

}  // namespace

TEST_F(ChartTmux, RouteChartAsHalfBlocksAndBack) {
    start_planner();
    const Screen text_before = screen();
    const std::string colours_before = coloured();

    // A Ctrl-C pressed at the route display beforehand is no key for the picture.
    key("C-c");
    key("M-g");
    ASSERT_TRUE(wait_for("Chart written to chart_route.png -- any key to return"))
        << dump(last_screen);

    // The cells show the PNG's picture as the half-block rendering makes it.
    rgb_image png;
    std::string error;
    ASSERT_TRUE(read_png(work + "/chart_route.png", png, error)) << error;
    // The chart's background blue is the canvas's colour 0 again.
    canvas expected;
    gr_set_bk_colour(expected, 1);
    const std::vector<uint8_t> colours = nearest_colours(png);
    for (size_t i = 0; i < colours.size(); ++i)
        expected.pixels[i] = colours[i] == 1 ? 0 : colours[i];
    const gr_half_block_picture picture = gr_half_block_cells(expected, COLS, ROWS - 1);
    ASSERT_EQ(picture.cols, COLS);
    ASSERT_EQ(picture.rows, ROWS - 1);
    const auto shown = ansi_cells(coloured(), COLS, ROWS - 1, false);
    // Cells that hold a letter are the labels laid over the picture; the rest is it.
    int differ = 0, letters = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == gr_cell_colours{254, 254}) {
            ++letters;
            continue;
        }
        differ += !(shown[i] == picture.cells[i]);
    }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(letters, 20);
    // The labels read as text: the route's fixes, the grid and the legend.
    const std::string plain = run(tmux() + " capture-pane -p");
    for (const char* label : {"KSFO", "OSI", "KSJC", "Airport"})
        EXPECT_NE(plain.find(label), std::string::npos) << label << "\n" << plain;
    // Not a blank picture: the route's yellow is there.
    int route_cells = 0;
    for (const auto& cell : picture.cells) route_cells += cell.top == 14 || cell.bottom == 14;
    EXPECT_GT(route_cells, 20);

    // Any key: the text screen as it was.
    key("x");
    EXPECT_TRUE(wait_until([&](const Screen& s) { return s == text_before; })) << dump(last_screen);
    EXPECT_EQ(coloured(), colours_before);

    // Ctrl-C too, and the planner is still there to take keys.
    key("M-g");
    ASSERT_TRUE(wait_for("Chart written to chart_route.png"));
    key("C-c");
    EXPECT_TRUE(wait_until([&](const Screen& s) { return s == text_before; })) << dump(last_screen);
    EXPECT_EQ(coloured(), colours_before);
    key("M-n");
    ASSERT_TRUE(wait_for("Chart written to chart_leg.png"));
    EXPECT_TRUE(std::filesystem::exists(work + "/chart_leg.png"));
    key("Enter");
    EXPECT_TRUE(wait_until([&](const Screen& s) { return s == text_before; })) << dump(last_screen);
}

// With sixels chosen, the terminal gets the picture as one sixel string, which libsixel's
// decoder turns back into the PNG's picture. The session is recorded with script(1) to
// see the bytes the planner wrote; tmux itself has no sixels and just drops them.
TEST_F(ChartTmux, SixelsCarryThePngsPicture) {
    if (run("command -v sixel2png").empty() || run("command -v script").empty())
        GTEST_SKIP() << "sixel2png (libsixel-bin) or script is not installed";
    start_planner("ZELM_CHART=sixel script -q -f -c " + zelm + " " + work +
                  "/session.log; echo zelm-status=$?");
    key("M-g");
    ASSERT_TRUE(wait_for("Chart written to chart_route.png -- any key to return"))
        << dump(last_screen);
    // script(1) may write its record a little after the terminal shows the bytes.
    std::string session;
    size_t begin = std::string::npos, end = std::string::npos;
    EXPECT_TRUE(wait_until([&](const Screen&) {
        session = read_file(work + "/session.log");
        begin = session.rfind("\x1bP");
        end = begin == std::string::npos ? begin : session.find("\x1b\\", begin);
        return end != std::string::npos;
    })) << session.size()
        << " bytes recorded";
    ASSERT_NE(end, std::string::npos);
    {
        std::ofstream out(work + "/chart.six", std::ios::binary);
        out << session.substr(begin, end + 2 - begin);
    }
    ASSERT_EQ(std::system(("sixel2png -i " + work + "/chart.six -o " + work + "/back.png").c_str()),
              0);
    rgb_image png, back;
    std::string error;
    ASSERT_TRUE(read_png(work + "/chart_route.png", png, error)) << error;
    ASSERT_TRUE(read_png(work + "/back.png", back, error)) << error;
    EXPECT_TRUE(nearest_colours(back) == nearest_colours(png));
    key("x");
    ASSERT_TRUE(wait_for("KSJC  A"));
    quit_planner();
    EXPECT_EQ(wait_exit_status(), 0);
}
