// The window stack, cell routing, drawing and whole-screen save.
#include "planner/screen/window.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/fatal.h"
#include "platform/le_bytes.h"
#include "platform/memory.h"
#include "platform/terminal/video.h"

// Windows are kept in a doubly linked stack, and nearly all drawing goes through win_cell, which
// decides whether a cell lies in a window's own buffer, in a covering window's buffer or on the
// screen. A public call that takes a handle first resolves it with win_find, directly or through
// the call it wraps, then reads or writes cells through put, get and paint. Showing and hiding are
// the same exchange, win_swap, run on either side of a change to `shown`. A change of title or
// attributes goes through win_recolour, which relies on `applied_text` to tell text cells from
// highlighted ones.
const uint8_t border_styles[WIN_BORDER_STYLES][6] = {
    {0xDA, 0xBF, 0xD9, 0xC0, 0xB3, 0xC4}, {0xC9, 0xBB, 0xBC, 0xC8, 0xBA, 0xCD},
    {0xD6, 0xB7, 0xBD, 0xD3, 0xBA, 0xC4}, {0xD5, 0xB8, 0xBE, 0xD4, 0xB3, 0xCD},
    {0xDA, 0xBF, 0xD9, 0xC0, 0xB3, 0xC4}, {0x20, 0x20, 0x20, 0x20, 0x20, 0x20},
};

const scheme_colour colour_schemes[WIN_SCHEMES][4] = {
    {{1, 11}, {1, 11}, {1, 3}, {1, 11}},   // light cyan and cyan on blue
    {{7, 3}, {3, 9}, {7, 9}, {7, 9}},      // cyan on grey, light blue on cyan and grey
    {{7, 0}, {7, 0}, {5, 14}, {0, 14}},    // black on grey, yellow on magenta and black
    {{4, 15}, {4, 15}, {4, 15}, {4, 15}},  // white on red
    {{1, 14}, {1, 14}, {1, 14}, {1, 14}},  // yellow on blue
    {{7, 1}, {7, 15}, {5, 14}, {7, 1}},    // blue and white on grey, yellow on magenta
    {{0, 7}, {0, 12}, {5, 14}, {1, 14}},   // grey and light red on black, yellow on blue
};

// In VIDEO_MODE_MONO win_set_attr refuses a pair with a 7 in it, so those slots keep the 0x0F and
// 0xF0 that win_create gave them, while {0, 15} is accepted.
const scheme_colour mono_schemes[WIN_SCHEMES][4] = {
    {{7, 0}, {7, 0}, {7, 0}, {7, 0}},    {{7, 0}, {7, 0}, {0, 15}, {7, 0}},
    {{0, 15}, {0, 15}, {7, 0}, {0, 15}}, {{7, 0}, {7, 0}, {7, 0}, {7, 0}},
    {{7, 0}, {7, 0}, {7, 0}, {7, 0}},    {{7, 0}, {7, 0}, {7, 0}, {7, 0}},
    {{7, 0}, {7, 0}, {0, 15}, {7, 0}},
};

// win_open reads this when it picks a colour table, so a later change does not recolour windows
// already open.
int16_t mono_display = 0;

namespace {

// Both pointers are null when no window is open, and both point to the same window when there is
// just one.
struct window_stack {
    window* bottom = nullptr;  // the first window opened of those still open
    window* top = nullptr;     // the window in front
};
window_stack windows;

constexpr uint8_t BLANK = ' ';

uint8_t text_attr(const window* w) {
    return uint8_t(w->attr[WIN_ATTR_TEXT]);
}

// Cell writes and reads of a window already known to be in the stack.
void put(window* w, int x, int y, uint8_t ch, uint8_t attr) {
    // Cells outside the window are dropped, but the frame counts as inside, so callers must keep
    // to the interior themselves.
    if (uint16_t* cell = win_cell(w, x, y)) *cell = make_cell(ch, attr);
}

uint16_t get(window* w, int x, int y) {
    const uint16_t* cell = win_cell(w, x, y);
    return cell ? *cell : 0;
}

// Repaints cells [x0, x1] of row y in `attr`, keeping their characters.
void paint(window* w, int y, int x0, int x1, uint8_t attr) {
    for (int x = x0; x <= x1; ++x)
        if (uint16_t* cell = win_cell(w, x, y)) *cell = make_cell(cell_char(*cell), attr);
}

// Stops before the right frame column; an x0 beyond the interior blanks nothing.
void blank_row(window* w, int y, int x0) {
    for (int x = x0; x <= w->width - 2; ++x) put(w, x, y, BLANK, text_attr(w));
}

// Where w has no neighbour on one side, the stack's own end pointer is updated instead. The links
// inside w stay as they were, so w must be destroyed or linked again afterwards.
void unlink(window* w) {
    (w->below ? w->below->above : windows.bottom) = w->above;
    (w->above ? w->above->below : windows.top) = w->below;
}

// The buffer goes first because its pointer is stored in the record. The title is left alone,
// since the window never owned its text.
void destroy(window* w) {
    far_free(w->buffer);
    far_free(w);
}

}  // namespace

window* win_top() {
    return windows.top;
}
window* win_bottom() {
    return windows.bottom;
}

// Compares addresses without reading through w, so a handle whose record has been freed can still
// be passed in.
window* win_find(window* w) {
    if (!w) return windows.top;
    for (window* s = windows.bottom; s; s = s->above)
        if (s == w) return s;
    return nullptr;
}

// The search runs upwards and stops at the first shown window covering the spot, because that
// window's buffer holds what lies directly beneath it. For a shown window at left 10, top 5, cell
// (3, 2) is screen column 13, row 7. Uncovered, it is video_cells[7 * 80 + 13], index 573; under a
// shown window at left 12, top 6, width 20, it is that buffer's cell 1 * 20 + 1, index 21.
uint16_t* win_cell(window* w, int x, int y) {
    if (x < 0 || y < 0 || x >= w->width || y >= w->height) return nullptr;
    if (!w->shown) return &w->buffer[y * w->width + x];
    int sx = w->left + x, sy = w->top + y;
    for (window* u = w->above; u; u = u->above) {
        if (u->shown && sx >= u->left && sx < u->left + u->width && sy >= u->top &&
            sy < u->top + u->height)
            return &u->buffer[(sy - u->top) * u->width + (sx - u->left)];
    }
    return &video_cells[sy * SCREEN_COLS + sx];
}

// The new window starts hidden, so everything drawn here goes into its buffer and the screen does
// not change until win_show.
window* win_create(int column, int row, int height, int width, int style) {
    width = std::clamp(width, 1, SCREEN_COLS);
    height = std::clamp(height, 1, SCREEN_ROWS);
    auto* w = static_cast<window*>(far_alloc(sizeof(window)));
    if (!w) return nullptr;
    w->buffer = static_cast<uint16_t*>(far_alloc(uint32_t(width * height * 2)));
    if (!w->buffer) {
        far_free(w);
        return nullptr;
    }
    w->width = int16_t(width);
    w->height = int16_t(height);
    // The size is clamped before the position so that the upper limit cannot be negative. Column
    // 75 with width 20 gives 74, which is pulled back to 60 so the window fits on the screen.
    w->left = int16_t(std::clamp(column - 1, 0, SCREEN_COLS - width));
    w->top = int16_t(std::clamp(row - 1, 0, SCREEN_ROWS - height));
    w->cursor_row = w->cursor_col = 0;
    w->border_style = int16_t(style >= 0 && style < WIN_BORDER_STYLES ? style : 0);
    // White on black, and the reverse for the bar: built from 0 and 15 alone, the values
    // win_set_attr accepts on a monochrome adapter.
    w->attr[WIN_ATTR_BORDER] = w->attr[WIN_ATTR_TITLE] = w->attr[WIN_ATTR_TEXT] = 0x0F;
    w->attr[WIN_ATTR_BAR] = 0xF0;
    // Must equal the text attribute win_clear is about to paint with, or the first win_recolour
    // would take the blank interior for highlighted cells.
    w->applied_text = 0x0F;
    // win_frame measures the title with strlen, so it may be empty but not null.
    w->title = "";
    w->shown = 0;
    w->below = windows.top;
    w->above = nullptr;
    (windows.top ? windows.top->above : windows.bottom) = w;
    windows.top = w;
    // Only possible once the window is linked in: both calls look it up with win_find and would do
    // nothing for a window outside the stack.
    win_clear(w);
    win_frame(w);
    return w;
}

window* win_open(int column, int row, int height, int width, int style, int scheme) {
    window* w = win_create(column, row, height, width, style);
    // A scheme number out of range is not an error: the window is returned with win_create's
    // default attributes.
    if (!w || scheme < 0 || scheme >= WIN_SCHEMES) return w;
    const scheme_colour* colours = mono_display ? mono_schemes[scheme] : colour_schemes[scheme];
    for (int slot = 0; slot < 4; ++slot)
        win_set_attr(w, slot, colours[slot].background, colours[slot].foreground);
    return w;
}

window* win_open_titled(int column, int row, int height, int width, int style, int scheme,
                        const char* title) {
    window* w = win_open(column, row, height, width, style, scheme);
    if (!w) return nullptr;
    // Set while the window is still hidden, so it appears on the screen with its title already in
    // the frame.
    win_set_title(w, title);
    win_show(w);
    return w;
}

// Works only while `shown` is 1. For a hidden window win_cell returns the window's own buffer
// cell, so each cell would be exchanged with itself. A second call undoes the first.
int win_swap(window* h) {
    window* w = win_find(h);
    if (!w) return 0;
    for (int y = 0; y < w->height; ++y)
        for (int x = 0; x < w->width; ++x)
            if (uint16_t* cell = win_cell(w, x, y)) std::swap(*cell, w->buffer[y * w->width + x]);
    return 1;
}

int win_show(window* h) {
    window* w = win_find(h);
    if (!w) return 0;
    if (!w->shown) {
        // Must be set before the swap, so that win_cell leads to the screen or a covering buffer
        // rather than to this window's own buffer.
        w->shown = 1;
        win_swap(w);
    }
    return 1;
}

int win_hide(window* h) {
    window* w = win_find(h);
    if (!w) return 0;
    if (w->shown) {
        // The mirror of win_show: the swap needs `shown` still at 1 to find the cells to put back.
        win_swap(w);
        w->shown = 0;
    }
    return 1;
}

int win_close(window* h) {
    window* w = win_find(h);
    if (!w) return 0;
    // Hidden while still linked, because win_cell follows `above` to find the windows covering
    // this one. That lets a window in the middle of the stack be closed too.
    win_hide(w);
    unlink(w);
    destroy(w);
    return 1;
}

void win_close_all() {
    while (windows.top) win_close(windows.top);
}

void win_reset() {
    while (window* w = windows.top) {
        unlink(w);
        destroy(w);
    }
}

int win_frame(window* h) {
    window* w = win_find(h);
    if (!w) return 0;
    const uint8_t* c = border_styles[w->border_style];
    uint8_t border = uint8_t(w->attr[WIN_ATTR_BORDER]);
    uint8_t title_attr = uint8_t(w->attr[WIN_ATTR_TITLE]);
    int width = w->width, height = w->height;
    put(w, 0, 0, c[0], border);
    int len = int(std::strlen(w->title));
    // Length of the line before the title, which centres it. With width 20 and a title of 5
    // characters, (18 - 5) / 2 = 6, so the title takes x = 7 to 11 and the line fills 12 to 18. A
    // title longer than the interior starts at x = 1 and is cut at the right corner.
    int n = len > width - 2 ? 0 : (width - 2 - len) / 2;
    int x = 1;
    for (int i = 0; i < n; ++i) put(w, x++, 0, c[5], border);
    for (const char* t = w->title; *t && x < width - 1; ++t)
        put(w, x++, 0, uint8_t(*t), title_attr);
    while (x <= width - 2) put(w, x++, 0, c[5], border);
    put(w, width - 1, 0, c[1], border);
    for (int y = 1; y <= height - 2; ++y) {
        put(w, 0, y, c[4], border);
        put(w, width - 1, y, c[4], border);
    }
    put(w, 0, height - 1, c[3], border);
    for (x = 1; x <= width - 2; ++x) put(w, x, height - 1, c[5], border);
    put(w, width - 1, height - 1, c[2], border);
    return 1;
}

// Interior cells carry no mark of their role, so it is inferred: a cell in the `applied_text`
// attribute is text, and one in any other attribute gets the bar attribute. A cell given its own
// attribute with win_put_cell therefore takes the bar colours here. Once text and bar share one
// attribute, existing highlights can no longer be told apart.
int win_recolour(window* h) {
    window* w = win_find(h);
    if (!w) return 0;
    for (int y = 1; y <= w->height - 2; ++y) {
        for (int x = 1; x <= w->width - 2; ++x) {
            uint16_t* cell = win_cell(w, x, y);
            uint16_t attr = cell_attr(*cell) == w->applied_text ? w->attr[WIN_ATTR_TEXT]
                                                                : w->attr[WIN_ATTR_BAR];
            *cell = make_cell(cell_char(*cell), uint8_t(attr));
        }
    }
    win_frame(w);
    // Updated only after the loop, which still compares against the old value.
    w->applied_text = w->attr[WIN_ATTR_TEXT];
    return 1;
}

int win_set_title(window* h, const char* title) {
    window* w = win_find(h);
    if (!w) return 0;
    w->title = title ? title : "";
    return win_recolour(w);
}

int win_set_attr(window* h, int slot, int background, int foreground) {
    window* w = win_find(h);
    if (!w) return 0;
    if (slot < 0 || slot > WIN_ATTR_ALL) return 0;
    // A monochrome adapter shows only black and white; other requests keep the defaults.
    auto plain = [](int c) { return c == 0 || c == 15; };
    if (video_mode() == VIDEO_MODE_MONO && !(plain(background) && plain(foreground))) return 0;
    // Background in the high four bits, foreground in the low four: background 1 and foreground 11
    // give 27, or 0x1B.
    uint16_t attr = uint16_t((background * 16 + foreground) & 0xFF);
    if (slot == WIN_ATTR_ALL)
        std::fill(std::begin(w->attr), std::end(w->attr), attr);
    else
        w->attr[slot] = attr;
    return win_recolour(w);
}

// Takes window cells, while the stored cursor counts from inside the frame: (5, 2) is stored as
// column 4, row 1. Frame cells are accepted, so x = 0 stores column -1 and the next character
// lands on the frame.
int win_goto(window* h, int x, int y) {
    window* w = win_find(h);
    if (!w) return 0;
    if (x < 0 || y < 0 || x >= w->width || y >= w->height) return 0;
    w->cursor_col = int16_t(x - 1);
    w->cursor_row = int16_t(y - 1);
    // Moves the hardware cursor even when w is not the top window; win_sync_cursor brings it back
    // to the top one.
    video_set_cursor(w->top + y, w->left + x);
    return 1;
}

void win_sync_cursor() {
    if (window* w = windows.top)
        video_set_cursor(w->top + w->cursor_row + 1, w->left + w->cursor_col + 1);
}

// Moves only the stored cursor; the hardware cursor follows at the next win_goto or
// win_sync_cursor.
int win_putc(window* h, int ch) {
    window* w = win_find(h);
    if (!w) return 0;
    // Undoes the sign extension of a char, so codes above 127 keep their character value.
    uint8_t c = uint8_t(ch);
    switch (c) {
        case '\n':
            // The last interior row is height - 3 in cursor terms: in a window 10 high that is row
            // 7, where the contents scroll and the cursor row stays.
            if (w->cursor_row == w->height - 3)
                win_scroll(w, WIN_SCROLL_UP);
            else
                ++w->cursor_row;
            w->cursor_col = 0;
            break;
        case '\b':
            w->cursor_col = int16_t(std::max(w->cursor_col - 1, 0));
            break;
        case '\t':
            // Writes at least one blank, then goes on to the next multiple of 4: column 5 moves to
            // 8, and so does column 4. It stops early at the right frame.
            do {
                if (w->cursor_col + 1 >= w->width - 1) break;
                put(w, w->cursor_col + 1, w->cursor_row + 1, BLANK, text_attr(w));
                ++w->cursor_col;
            } while (w->cursor_col % 4 != 0 && w->cursor_col + 1 < w->width - 1);
            break;
        default:
            // Text does not wrap. Characters beyond the last interior column are dropped until a
            // newline, backspace or win_goto moves the cursor back.
            if (w->cursor_col + 1 < w->width - 1) {
                put(w, w->cursor_col + 1, w->cursor_row + 1, c, text_attr(w));
                ++w->cursor_col;
            }
    }
    return 1;
}

// The text must not be null. Newlines, tabs and backspaces in it act as they do in win_putc.
int win_puts(window* h, const char* text) {
    window* w = win_find(h);
    if (!w) return 0;
    for (; *text; ++text) win_putc(w, *text);
    return 1;
}

int win_printf(window* h, const char* format, ...) {
    window* w = win_find(h);
    if (!w) return 0;
    char buffer[100];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return win_puts(w, buffer);
}

int win_printf_long(window* h, const char* format, ...) {
    window* w = win_find(h);
    if (!w) return 0;
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return win_puts(w, buffer);
}

int win_puts_at(window* h, int x, int y, const char* text) {
    window* w = win_find(h);
    if (!w || !win_goto(w, x, y)) return 0;
    return win_puts(w, text);
}

int win_write_at(window* h, int x, int y, int count, const char* chars) {
    window* w = win_find(h);
    if (!w || !win_goto(w, x, y)) return 0;
    // Writes exactly `count` characters without stopping at a NUL, so `chars` must hold that many.
    // Control characters still move the cursor.
    for (int i = 0; i < count; ++i) win_putc(w, chars[i]);
    return 1;
}

// Leaves the text cursor where it was; callers that want to start at the top must move it.
int win_clear(window* h) {
    window* w = win_find(h);
    if (!w) return 0;
    for (int y = 1; y <= w->height - 2; ++y) blank_row(w, y, 1);
    return 1;
}

int win_clear_eol(window* h) {
    window* w = win_find(h);
    if (!w) return 0;
    blank_row(w, w->cursor_row + 1, w->cursor_col + 1);
    return 1;
}

int win_clear_eos(window* h) {
    window* w = win_find(h);
    if (!w) return 0;
    win_clear_eol(w);
    // The cursor's own row is cell row cursor_row + 1, already cleared from the cursor on, so
    // whole rows start at + 2.
    for (int y = w->cursor_row + 2; y <= w->height - 2; ++y) blank_row(w, y, 1);
    return 1;
}

int win_scroll(window* h, int direction) {
    window* w = win_find(h);
    if (!w) return 0;
    bool up = direction == WIN_SCROLL_UP;
    // With nothing above it in the stack, a shown window's interior lies entirely on the screen
    // and the video routine can move it in one step. Hidden windows, and those with any window
    // above them, take the cell-by-cell way below.
    if (!w->above && w->shown && w->height >= 4) {
        int top = w->top + 1, left = w->left + 1;
        int bottom = w->top + w->height - 2, right = w->left + w->width - 2;
        if (up)
            video_scroll_up(1, text_attr(w), top, left, bottom, right);
        else
            video_scroll_down(1, text_attr(w), top, left, bottom, right);
        return 1;
    }
    int last = w->height - 2;
    if (up) {
        // Runs downwards so that each row is read before it is overwritten; scrolling down needs
        // the opposite order for the same reason.
        for (int y = 2; y <= last; ++y)
            for (int x = 1; x <= w->width - 2; ++x) *win_cell(w, x, y - 1) = get(w, x, y);
        blank_row(w, last, 1);
    } else {
        for (int y = last - 1; y >= 1; --y)
            for (int x = 1; x <= w->width - 2; ++x) *win_cell(w, x, y + 1) = get(w, x, y);
        blank_row(w, 1, 1);
    }
    return 1;
}

int win_hilite_line(window* h) {
    window* w = win_find(h);
    if (!w) return 0;
    // win_recolour recognises this row as highlighted later because its attribute differs from the
    // text attribute.
    paint(w, w->cursor_row + 1, 1, w->width - 2, uint8_t(w->attr[WIN_ATTR_BAR]));
    return 1;
}

int win_lolite_line(window* h) {
    window* w = win_find(h);
    if (!w) return 0;
    paint(w, w->cursor_row + 1, 1, w->width - 2, text_attr(w));
    return 1;
}

// x is a window cell, with the frame at 0, not a cursor column: x = 3 and count = 5 paint cells 3
// to 7.
int win_hilite_cells(int x, int count) {
    window* w = windows.top;
    if (!w) return 0;
    paint(w, w->cursor_row + 1, x, x + count - 1, uint8_t(w->attr[WIN_ATTR_BAR]));
    return 1;
}

int win_put_cell(window* h, int x, int y, uint8_t ch, uint8_t attr) {
    window* w = win_find(h);
    if (!w || !win_cell(w, x, y)) return 0;
    put(w, x, y, ch, attr);
    return 1;
}

uint16_t win_get_cell(window* h, int x, int y) {
    window* w = win_find(h);
    return w ? get(w, x, y) : 0;
}

// Saves the screen and cursor but not the window stack. The buffers of shown windows hold what
// they cover, so at screen_restore the same windows should be shown as at the save, or buffers and
// screen no longer match.
uint8_t* screen_save() {
    auto* buffer = static_cast<uint8_t*>(far_alloc(SCREEN_SAVE_SIZE));
    if (!buffer) sys_exit(3, "\n\nUnable to allocate for screen save.\n\n");
    for (int i = 0; i < SCREEN_CELLS; ++i) le::put_u16(buffer + 2 * i, video_cells[i]);
    le::put_u16(buffer + 4000, uint16_t(video_cursor_col() + 1));
    le::put_u16(buffer + 4002, uint16_t(video_cursor_row() + 1));
    return buffer;
}

void screen_restore(uint8_t* buffer) {
    if (!buffer) return;
    for (int i = 0; i < SCREEN_CELLS; ++i) video_cells[i] = le::get_u16(buffer + 2 * i);
    // Read back as signed 16-bit and lowered by one, reversing the count from 1 used in the
    // buffer: a stored 1 is column or row 0.
    video_set_cursor(int16_t(le::get_u16(buffer + 4002)) - 1,
                     int16_t(le::get_u16(buffer + 4000)) - 1);
    far_free(buffer);
}
