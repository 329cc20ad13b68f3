// The in-place editors of the Route and Var columns.
//
// Both blank their cell on the cursor line and read keys into it directly; every key
// they cannot use is refused with a beep.
#include <cctype>
#include <cstring>

#include "planner/route/display.h"
#include "planner/route/route_table.h"
#include "planner/routing/airway.h"
#include "planner/screen/input.h"
#include "planner/screen/window.h"
#include "planner/shell/config.h"

namespace {

constexpr int VIA_LEN = 6;
constexpr int VAR_LEN = 3;

// Window x of the current column on the cursor line.
int cell_x() {
    return route_column_x(route_cur_column, route_page());
}

// Blanks `width` cells at the current column and leaves the cursor on the first.
void blank_cell(int width) {
    int x = cell_x(), y = route_cursor_line();
    win_goto(route_window, x, y);
    for (int k = 0; k < width; ++k) win_putc(route_window, ' ');
    win_goto(route_window, x, y);
}

// Writes the current column's cell of the cursor waypoint again, highlighted.
void redraw_cell() {
    int page = route_page();
    const route_column& col = route_columns[display_pages[page][route_cur_column].type];
    char cell[ROUTE_CELL_MAX + 1];
    col.format(cell, route_cursor);
    win_goto(route_window, cell_x(), route_cursor_line());
    win_puts(route_window, cell);
    route_hilite_column(route_cur_column, page);
}

int read_key() {
    win_sync_cursor();
    return get_key();
}

}  // namespace

int route_edit_via() {
    // The via belongs to the record after the cursor: the last waypoint has none.
    if (route_cursor >= route_count - 1) {
        beep();
        return 1;
    }
    char typed[VIA_LEN];
    int count = 0;
    blank_cell(VIA_LEN);
    for (;;) {
        int key = read_key();
        if (key == KEY_ENTER) break;
        if (key == KEY_ESC) {
            redraw_cell();
            return 1;
        }
        if (key == KEY_ALT_D) {
            std::memcpy(route_wpt[route_cursor + 1].via, VIA_DIRECT, VIA_LEN);
            redraw_cell();
            return 1;
        }
        if (key >= ' ' && key < KEY_DEL && count < VIA_LEN) {
            typed[count++] = char(std::toupper(key));
            win_putc(route_window, typed[count - 1]);
        } else {
            beep();
        }
    }
    if (count > 0) {
        std::memset(route_wpt[route_cursor + 1].via, ' ', VIA_LEN);
        std::memcpy(route_wpt[route_cursor + 1].via, typed, count);
    }
    // The expand command recomputes the log and redraws the display.
    awy_expand_command();
    if (auto_strip_airways) awy_strip_redundant();
    return 1;
}

int route_edit_var() {
    int value = 0, accepted = 0;
    blank_cell(VAR_LEN);
    for (;;) {
        int key = read_key();
        if (key == KEY_ENTER) break;
        if (key == KEY_ESC) {
            redraw_cell();
            return 1;
        }
        int letter = std::toupper(key);
        if (accepted < 2 && key >= '0' && key <= '9') {
            value = value * 10 + (key - '0');
        } else if (accepted == 2 && (letter == 'E' || letter == 'W')) {
            if (letter == 'E') value = -value;
            key = letter;
        } else {
            beep();
            continue;
        }
        ++accepted;
        win_putc(route_window, key);
    }
    if (accepted > 0) route_wpt[route_cursor].ref_var = int8_t(value);
    route_redraw(0);
    return 1;
}
