// The presenter: shows the 80 x 25 video cells (video.h) in the terminal through
// ncursesw, at its top-left corner, CP437 glyphs as their Unicode equivalents and PC
// attributes as the 16 PC colours; only changed cells are redrawn.
//
// Until `term_start` the program is headless: nothing is drawn, keys come from the
// scripted queue (keyboard.h), and tests read the cells back with the screen_ calls
// below. `term_start` refuses a terminal smaller than 80 x 25 (or no terminal at all)
// with a clear message and exit status 1. From then on every way out of the program
// (return from main, exit, sys_exit, a fatal signal, an uncaught exception) gives the
// terminal back in its normal mode; `term_stop` does so at once and may be called any
// number of times.
#pragma once

#include <cstdint>
#include <string>

void term_start();
void term_stop();
bool term_active();
// Draws what changed since the last flush and puts the terminal's cursor on the
// hardware cursor. Does nothing headless.
void term_flush();
// Sounds the terminal's bell (video_bell calls it). Nothing headless.
void term_bell();
// Hands the terminal to an outside program (its normal mode and screen) and takes it
// back, redrawing every cell.
void term_suspend();
void term_resume();

// Pictures (the chart). `term_picture_show` clears the terminal and writes terminal
// output that draws a picture (sixel graphics or coloured cells) as it is, the cursor
// hidden; the cells are not drawn while it stands. `term_picture_end` clears it away and
// draws every cell again, so the text screen comes back exactly as video memory holds
// it. Both do nothing headless.
void term_picture_show(const std::string& bytes);
void term_picture_end();
// True when the terminal shows sixel graphics: asked once, by the primary device
// attributes request, whose answer lists 4 for sixels. A terminal that does not answer
// within half a second counts as one without; keys typed meanwhile are kept for the
// key source. False headless.
bool term_sixel_supported();
// The terminal's size in cells; 0 x 0 headless.
void term_size(int& rows, int& cols);

// Raw terminal input for the key source: waits up to `timeout_ms` (-1 for ever) for
// bytes and appends them to `out`; false when none came.
bool term_read_bytes(std::string& out, int timeout_ms);

// Read-back for tests (and the presenter): row and column counted from 0.
// The 80 characters of a row as code-page-437 bytes.
std::string screen_row_text(int row);
// The same converted to UTF-8, as the terminal shows it.
std::string screen_row_utf8(int row);
// All 25 rows in UTF-8, each ending in a newline: for test failure messages.
std::string screen_dump();
// `count` characters from (col, row) on, as code-page-437 bytes.
std::string screen_text(int col, int row, int count);
uint8_t screen_attr(int col, int row);
