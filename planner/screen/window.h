// Overlapping text windows on the 80 x 25 screen, and whole-screen save.
//
// A window is a framed rectangle with a title, a text cursor and four attributes. The
// windows form one stack (bottom to top, new windows on top) and each has a cell buffer
// that holds its own contents while it is hidden and the screen contents it covers
// while it is shown; showing and hiding exchange buffer and screen, so what lay below
// reappears unchanged. Every cell of a window is reached through `win_cell`, which
// finds where that cell lives now: in its own buffer (hidden), in the buffer of the
// lowest shown window above that covers it, or on the screen. So writing into a
// partly covered window lands in the right place and never disturbs the windows above.
//
// Co-ordinates: `win_create`/`win_open` take a 1-based screen column and row; inside a
// window x counts columns from 0 at the left frame and y rows from 0 at the top frame,
// the interior is x = 1 .. width - 2, y = 1 .. height - 2. The text cursor (row m,
// column n) stands on cell (n + 1, m + 1).
//
// Every call that takes a handle accepts null, meaning the top window; a handle that
// is not in the stack (closed or foreign) makes the call do nothing and return 0.
// Window records and buffers come out of far memory (platform/memory.h); when it is
// exhausted `win_create` and `win_open` return null.
#pragma once

#include <cstdint>

struct window {
    int16_t shown;          // 1 while on the screen
    uint16_t* buffer;       // width x height cells, row by row
    const char* title;      // kept as a pointer: the text must outlive the window
    int16_t left, top;      // screen column and row of the top-left corner, from 0
    int16_t width, height;  // outer size including the frame
    int16_t cursor_row;     // text cursor inside the frame, from 0
    int16_t cursor_col;
    int16_t border_style;   // index into border_styles
    uint16_t attr[4];       // border, title, bar, text
    uint16_t applied_text;  // the text attribute the interior is painted in now
    window* above;          // towards the top of the stack
    window* below;          // towards the bottom
};

// Attribute slots; WIN_ATTR_ALL sets all four.
inline constexpr int WIN_ATTR_BORDER = 0;
inline constexpr int WIN_ATTR_TITLE = 1;
inline constexpr int WIN_ATTR_BAR = 2;
inline constexpr int WIN_ATTR_TEXT = 3;
inline constexpr int WIN_ATTR_ALL = 4;

// Border styles: 0 single, 1 double, 2 double sides, 3 double top and bottom, 4 single
// as 0 (the question windows'; tee top corners would leave the box open at the top),
// 5 blank. Characters: top-left, top-right, bottom-right,
// bottom-left, vertical, horizontal.
inline constexpr int WIN_BORDER_STYLES = 6;
extern const uint8_t border_styles[WIN_BORDER_STYLES][6];

// Colour schemes: four (background, foreground) pairs in slot order border, title,
// bar, text. `win_open` takes `mono_schemes` when `mono_display` is 1.
struct scheme_colour {
    uint8_t background, foreground;
};
inline constexpr int WIN_SCHEMES = 7;
extern const scheme_colour colour_schemes[WIN_SCHEMES][4];
extern const scheme_colour mono_schemes[WIN_SCHEMES][4];

// 1 when the planner runs in the black-and-white text mode (set at start-up).
extern int16_t mono_display;

// `win_scroll` direction: this code scrolls up, any other down.
inline constexpr int WIN_SCROLL_UP = 200;

window* win_create(int column, int row, int height, int width, int style);
window* win_open(int column, int row, int height, int width, int style, int scheme);
// `win_open`, then the title set and the window shown; null when it could not be opened.
window* win_open_titled(int column, int row, int height, int width, int style, int scheme,
                        const char* title);
int win_show(window* w);
int win_hide(window* w);
int win_close(window* w);
void win_close_all();
int win_set_title(window* w, const char* title);
int win_set_attr(window* w, int slot, int background, int foreground);
int win_goto(window* w, int x, int y);
void win_sync_cursor();
int win_putc(window* w, int c);
int win_puts(window* w, const char* text);
// Formats into a 100-byte buffer (longer output is cut) and writes it with win_puts.
int win_printf(window* w, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The same into a 256-byte buffer, for the longer lines of the database listings.
int win_printf_long(window* w, const char* format, ...) __attribute__((format(printf, 2, 3)));
int win_puts_at(window* w, int x, int y, const char* text);
int win_write_at(window* w, int x, int y, int count, const char* chars);
int win_clear(window* w);
int win_clear_eol(window* w);
int win_clear_eos(window* w);
int win_scroll(window* w, int direction);
int win_hilite_line(window* w);
int win_lolite_line(window* w);
// On the cursor row of the top window.
int win_hilite_cells(int x, int count);
int win_put_cell(window* w, int x, int y, uint8_t ch, uint8_t attr);
// The cell (character low byte, attribute high byte); 0 when w is not in the stack or
// (x, y) lies outside it.
uint16_t win_get_cell(window* w, int x, int y);

// Lower-level steps, public for the toolkit's tests and its users.
// Where cell (x, y) of a window lives now; null when outside the window.
uint16_t* win_cell(window* w, int x, int y);
int win_swap(window* w);
int win_frame(window* w);
int win_recolour(window* w);

// The top and bottom of the stack (null when empty).
window* win_top();
window* win_bottom();
// The handle itself when it is in the stack, the top window for null, else null.
window* win_find(window* w);
// Forgets every window without touching the screen and frees them. For tests.
void win_reset();

// Whole-screen save: a buffer of SCREEN_SAVE_SIZE bytes from far memory. Layout
// (little-endian):
//   offset  size  contents
//        0  4000  the 2000 cells of the 80 x 25 screen, row by row
//     4000     2  cursor column, counted from 1
//     4002     2  cursor row, counted from 1
// `screen_save` ends the program (exit status 3, "Unable to allocate for screen save.")
// when the buffer cannot be allocated. `screen_restore` puts screen and cursor back and
// frees the buffer.
inline constexpr int SCREEN_SAVE_SIZE = 4004;
uint8_t* screen_save();
void screen_restore(uint8_t* buffer);
