// Text video memory of the PC the planner was written for, and the BIOS-like services
// the window toolkit uses on it.
//
// The screen is 80 x 25 cells of 16 bits: the low byte is the code-page-437 character,
// the high byte the PC attribute (background x 16 + foreground). Code above the
// platform reads and writes `video_cells` directly, as it would video memory; the
// presenter (terminal.h) shows what is there when the program waits for a key. The
// cursor is counted from 0 (row, column); a cursor outside the screen is hidden.
// The video mode is 3 (80-column colour), 2 (80-column black-and-white) or 7
// (monochrome adapter); it changes nothing but what `video_mode` reports and the
// colours the presenter chooses. Nothing here fails.
#pragma once

#include <cstdint>

inline constexpr int SCREEN_COLS = 80;
inline constexpr int SCREEN_ROWS = 25;
inline constexpr int SCREEN_CELLS = SCREEN_COLS * SCREEN_ROWS;

inline constexpr int VIDEO_MODE_BW80 = 2;
inline constexpr int VIDEO_MODE_CO80 = 3;
inline constexpr int VIDEO_MODE_MONO = 7;

// A blank in light grey on black, what a cleared PC screen holds.
inline constexpr uint16_t BLANK_CELL = 0x0720;

// The screen, row by row: cell (column x, row y) is video_cells[y * SCREEN_COLS + x].
extern uint16_t video_cells[SCREEN_CELLS];

inline uint16_t make_cell(uint8_t ch, uint8_t attr) {
    return uint16_t(attr << 8 | ch);
}
inline uint8_t cell_char(uint16_t cell) {
    return uint8_t(cell & 0xFF);
}
inline uint8_t cell_attr(uint16_t cell) {
    return uint8_t(cell >> 8);
}

// Current video mode (BIOS video service 15).
int video_mode();
// Selects mode 2, 3 or 7 (other values are ignored). Unlike the BIOS it does not clear
// the screen: the planner clears it itself.
void video_set_mode(int mode);

// Hardware cursor, counted from 0 (BIOS video service 2 and 3).
void video_set_cursor(int row, int col);
int video_cursor_row();
int video_cursor_col();

// BIOS video services 6 and 7: scroll the rectangle from (top, left) to (bottom, right),
// inclusive and counted from 0, up or down by `lines` lines, filling the lines that
// come free with blanks in `fill_attr`. Zero lines, or more lines than the rectangle
// has, blank the whole rectangle. The rectangle is clipped to the screen.
void video_scroll_up(int lines, uint8_t fill_attr, int top, int left, int bottom, int right);
void video_scroll_down(int lines, uint8_t fill_attr, int top, int left, int bottom, int right);

// Sounds the bell without touching the screen. Counted, so that tests can see it.
void video_bell();
unsigned video_bell_count();

// Back to the power-on state: mode 3, every cell BLANK_CELL, cursor at (0, 0), bell
// count 0. For tests.
void video_reset();
