// Reads terminal output of coloured cells back into half-block colours: the cursor
// moves (and moves forward), SGR colour changes and characters that gr_half_blocks writes, and the
// forms a terminal multiplexer writes the same screen back in (SGR 38;5;n / 48;5;n, resets, a
// default colour as 49 / 39). For comparing what reached a terminal with the picture.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/halfblock.h"

// The PC colour of an ANSI colour number 0-15 (-1 for none).
inline int pc_of_ansi(int ansi) {
    static const int ansi_to_pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    if (ansi < 0 || ansi > 15) return -1;
    return ansi_to_pc[ansi & 7] | (ansi & 8);
}

// Cells of `cols` x `rows` read from `text` starting at row 1; cells never written
// hold {255, 255}. `cursor_moves`: the text positions rows with ESC [ r ; c H (else a
// line feed starts the next row).
inline std::vector<gr_cell_colours> ansi_cells(const std::string& text, int cols, int rows,
                                               bool cursor_moves) {
    std::vector<gr_cell_colours> cells(size_t(cols) * size_t(rows), {255, 255});
    int row = 0, col = 0, fg = 7, bg = 0;
    size_t i = 0;
    auto put = [&](uint8_t top, uint8_t bottom) {
        if (row >= 0 && row < rows && col >= 0 && col < cols)
            cells[size_t(row) * size_t(cols) + size_t(col)] = {top, bottom};
        ++col;
    };
    while (i < text.size()) {
        unsigned char ch = static_cast<unsigned char>(text[i]);
        if (ch == 0x1b && i + 1 < text.size() && text[i + 1] == '[') {
            size_t j = i + 2;
            std::vector<int> args{0};
            while (j < text.size() &&
                   (std::isdigit(static_cast<unsigned char>(text[j])) || text[j] == ';')) {
                if (text[j] == ';')
                    args.push_back(0);
                else
                    args.back() = args.back() * 10 + (text[j] - '0');
                ++j;
            }
            char final = j < text.size() ? text[j] : 0;
            if (final == 'H') {
                row = (args.size() > 0 ? args[0] : 1) - 1;
                col = (args.size() > 1 ? args[1] : 1) - 1;
            } else if (final == 'C') {
                col += std::max(args[0], 1);
            } else if (final == 'm') {
                for (size_t k = 0; k < args.size(); ++k) {
                    int a = args[k];
                    if (a == 0) {
                        fg = 7;
                        bg = 0;
                    } else if (a >= 30 && a <= 37) {
                        fg = pc_of_ansi(a - 30);
                    } else if (a >= 90 && a <= 97) {
                        fg = pc_of_ansi(a - 90 + 8);
                    } else if (a >= 40 && a <= 47) {
                        bg = pc_of_ansi(a - 40);
                    } else if (a >= 100 && a <= 107) {
                        bg = pc_of_ansi(a - 100 + 8);
                    } else if (a == 39) {
                        fg = 7;
                    } else if (a == 49) {
                        bg = 0;
                    } else if ((a == 38 || a == 48) && k + 2 < args.size() && args[k + 1] == 5) {
                        (a == 38 ? fg : bg) = pc_of_ansi(args[k + 2]);
                        k += 2;
                    }
                }
            }
            i = j + 1;
        } else if (ch == '\n') {
            if (!cursor_moves) {
                ++row;
                col = 0;
            }
            ++i;
        } else if (ch == '\r') {
            ++i;
        } else if (ch == ' ') {
            put(uint8_t(bg), uint8_t(bg));
            ++i;
        } else if (text.compare(i, 3, "\u2580") == 0) {
            put(uint8_t(fg), uint8_t(bg));
            i += 3;
        } else if (text.compare(i, 3, "\u2584") == 0) {  // lower half: the other way round
            put(uint8_t(bg), uint8_t(fg));
            i += 3;
        } else if (text.compare(i, 3, "\u2588") == 0) {
            put(uint8_t(fg), uint8_t(fg));
            i += 3;
        } else {
            put(254, 254);  // anything else is no part of a picture
            ++i;
            while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
        }
    }
    return cells;
}
