// Half-block rendering: scaling by whole blocks of canvas pixels and the ANSI text.
#include "platform/graphics/halfblock.h"

#include <algorithm>
#include <array>

#include "platform/cp437.h"

namespace {

// The ANSI colour of each PC colour number (PC: blue 1, green 2, cyan 3, red 4 ...).
constexpr int pc_to_ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The colour of the block [x0, x1) x [y0, y1): the one drawn on the fewest of its pixels
// (the higher number on a tie), or the background when nothing is drawn there.
uint8_t block_colour(const canvas& c, int x0, int x1, int y0, int y1) {
    std::array<int, CANVAS_COLOURS> count{};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) ++count[gr_display_colour(c, x, y)];
    uint8_t best = c.bk_colour;
    int fewest = 0;
    for (int i = 0; i < CANVAS_COLOURS; ++i) {
        if (i == c.bk_colour || count[size_t(i)] == 0) continue;
        if (fewest == 0 || count[size_t(i)] <= fewest) {
            fewest = count[size_t(i)];
            best = uint8_t(i);
        }
    }
    return best;
}

}  // namespace

int gr_ansi_foreground(uint8_t pc_colour) {
    int ansi = pc_to_ansi[pc_colour & 7];
    return (pc_colour & 8) ? 90 + ansi : 30 + ansi;
}

gr_half_block_picture gr_half_block_cells(const canvas& c, int cols, int rows) {
    gr_half_block_picture picture;
    if (cols < 1 || rows < 1) return picture;
    // Canvas pixels per cell pixel as the fraction num / den, the same both ways; never
    // below one, since a picture is not blown up. The width bounds it unless the area is
    // relatively wider than the canvas.
    long long num = CANVAS_WIDTH, den = cols;
    if (1LL * CANVAS_WIDTH * 2 * rows <= 1LL * CANVAS_HEIGHT * cols) {
        num = CANVAS_HEIGHT;
        den = 2LL * rows;
    }
    if (num < den) num = den = 1;
    const int width = int(std::min<long long>(CANVAS_WIDTH * den / num, cols));
    const int height = int(std::min<long long>(CANVAS_HEIGHT * den / num, 2LL * rows));
    picture.cols = width;
    picture.rows = (height + 1) / 2;
    picture.cells.resize(size_t(picture.cols) * size_t(picture.rows));
    auto edge = [&](long long i, int limit) {
        return int(std::min<long long>(i * num / den, limit));
    };
    auto pixel = [&](int px, int py) {
        if (py >= height) return c.bk_colour;
        return block_colour(c, edge(px, CANVAS_WIDTH), edge(px + 1, CANVAS_WIDTH),
                            edge(py, CANVAS_HEIGHT), edge(py + 1, CANVAS_HEIGHT));
    };
    for (int row = 0; row < picture.rows; ++row)
        for (int col = 0; col < picture.cols; ++col)
            picture.cells[size_t(row) * size_t(picture.cols) + size_t(col)] = {
                pixel(col, 2 * row), pixel(col, 2 * row + 1)};
    picture.bk_colour = c.bk_colour;
    // The texts, in drawing order, each on the cells its first character's middle
    // falls in; a cell holds one character of one text, and a blank cell stands between
    // two texts on a row, so that two labels never read as one word.
    std::vector<bool> taken(picture.cells.size(), false);
    for (const gr_op& op : c.ops) {
        if (op.kind != gr_op_kind::text || op.points.empty()) continue;
        const long long mid_x = op.points[0].x + 4, mid_y = op.points[0].y + 4;
        if (mid_x < 0 || mid_y < 0) continue;
        const int col = int(mid_x * den / num), row = int(mid_y * den / num / 2);
        const int n = int(op.text.size());
        if (row >= picture.rows || col + n > picture.cols) continue;
        const size_t first = size_t(row) * size_t(picture.cols) + size_t(col);
        const size_t from = first - (col > 0 ? 1 : 0);
        const size_t to = first + size_t(n) + (col + n < picture.cols ? 1 : 0);
        if (std::any_of(taken.begin() + long(from), taken.begin() + long(to),
                        [](bool t) { return t; }))
            continue;
        std::fill(taken.begin() + long(first), taken.begin() + long(first) + n, true);
        picture.texts.push_back({col, row, op.text, op.colour ? op.colour : c.bk_colour});
    }
    return picture;
}

std::string gr_half_blocks(const gr_half_block_picture& picture, int top_row) {
    std::string out;
    for (int row = 0; row < picture.rows; ++row) {
        out += "\x1b[" + std::to_string(top_row + row) + ";1H";
        int fg = -1, bg = -1;
        for (int col = 0; col < picture.cols; ++col) {
            const gr_cell_colours& cell =
                picture.cells[size_t(row) * size_t(picture.cols) + size_t(col)];
            int want_bg = gr_ansi_foreground(cell.bottom) + 10;
            if (want_bg != bg) {
                out += "\x1b[" + std::to_string(want_bg) + "m";
                bg = want_bg;
            }
            if (cell.top == cell.bottom) {
                out += ' ';
                continue;
            }
            int want_fg = gr_ansi_foreground(cell.top);
            if (want_fg != fg) {
                out += "\x1b[" + std::to_string(want_fg) + "m";
                fg = want_fg;
            }
            out += "\u2580";
        }
        out += "\x1b[0m";
    }
    const int bg = gr_ansi_foreground(picture.bk_colour) + 10;
    for (const gr_cell_text& t : picture.texts) {
        out += "\x1b[" + std::to_string(top_row + t.row) + ";" + std::to_string(t.col + 1) + "H";
        out +=
            "\x1b[" + std::to_string(gr_ansi_foreground(t.colour)) + ";" + std::to_string(bg) + "m";
        // A blank within a text leaves the picture's cell as it is.
        for (char ch : t.text)
            out +=
                ch == ' ' ? std::string("\x1b[C") : cp437_to_utf8(std::string_view(&ch, 1), true);
        out += "\x1b[0m";
    }
    return out;
}
