// The canvas in a text terminal without graphics: each cell shows two pixels, one above
// the other, as the upper-half block "▀" in the upper pixel's colour on the lower
// pixel's colour (a blank in the background colour when both are the same).
//
// The picture is scaled down to fit `cols` x `rows` cells keeping its proportions (a
// cell is taken as twice as high as wide, so its two pixels are square). Each cell pixel
// stands for a block of canvas pixels; it takes the colour that covers the fewest pixels
// of that block without being the background, so that the thin route lines, symbols and
// labels stay visible over area fills, and the background only where nothing is drawn.
// The canvas's texts (its text operations) are laid over the cells as characters, in
// their colour on the background colour, at the cell of their first character, so that
// the labels stay readable where the 8 x 8 font would be a smudge. A text that would
// cover a cell another text took before it, or run past the picture, is left out: the
// chart draws its most important labels first.
// Colours are the 16 PC colours as the terminal's 16 ANSI colours (SGR 30-37, 90-97 and
// 40-47, 100-107).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/canvas.h"

struct gr_cell_colours {
    uint8_t top, bottom;  // PC colours
    bool operator==(const gr_cell_colours&) const = default;
};

struct gr_cell_text {
    int col, row;      // from 0
    std::string text;  // code page 437, one character a cell
    uint8_t colour;    // PC colour, on the canvas's background colour
};

struct gr_half_block_picture {
    int cols = 0, rows = 0;              // cells used, at most the cells given
    std::vector<gr_cell_colours> cells;  // row by row
    std::vector<gr_cell_text> texts;     // laid over the cells, none overlapping
    uint8_t bk_colour = 0;
};

// The scaled picture for a screen area of `cols` x `rows` cells (empty when either is
// below 1).
gr_half_block_picture gr_half_block_cells(const canvas& c, int cols, int rows);

// The picture as terminal output: each row placed with a cursor move to its row
// (`top_row` + row, counted from 1, column 1), colours set as they change, then the
// texts, each placed with a cursor move, in UTF-8; attributes reset at the end.
std::string gr_half_blocks(const gr_half_block_picture& picture, int top_row);

// The SGR number of a PC colour as foreground (30-37, 90-97); add 10 for background.
int gr_ansi_foreground(uint8_t pc_colour);
