// The route window: its header, rows, column highlight, cursor movement and scrolling.
//
// The cursor state is a window onto the route table: waypoints route_top ..
// route_top + lines - 1 stand on the screen (lines = 18, or 9 of two lines each in
// verbose mode), the cursor waypoint route_cursor on screen line route_screen_line, so
// route_cursor == route_top + route_screen_line always holds. Moving past the first or
// last screen line scrolls the window by one waypoint and draws the one that comes in.
#include "planner/route/display.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "formats/config.h"
#include "geo/geodesy.h"
#include "planner/flight/navlog.h"
#include "planner/flight/route_check.h"
#include "planner/screen/input.h"
#include "planner/screen/status.h"
#include "planner/screen/window.h"
#include "planner/state/route_table.h"

route_display_state route_display;

namespace {

bool verbose() {
    return verbose_display != 0;
}
int screen_lines() {
    return verbose() ? ROUTE_LINES_VERBOSE : ROUTE_LINES;
}

const page_column* page_table(int page) {
    return display_pages[config_valid_page(page)];
}

// Window line of screen line n (the first of its two in verbose mode).
int window_line(int n) {
    return verbose() ? 2 * n + 1 : n + 1;
}

// Writes cell `type` of waypoint a at the window cursor.
// The attribute of a cell the route checks find wrong: white on red, or bright on a
// bright background in black and white.
uint8_t warning_attr() {
    return mono_display ? 0x8F : 0x4F;
}

void put_cell(int type, int a) {
    char cell[ROUTE_CELL_MAX + 1];
    route_columns[type].format(cell, a);
    const int x = route_window->cursor_col + 1, y = route_window->cursor_row + 1;
    win_puts(route_window, cell);
    if (type == COL_WEATHER) route_weather_colour(a, x, y);
    if (!route_cell_warning(route_table, flight_params, aircraft, type, a)) return;
    for (int i = 0; cell[i] != '\0'; ++i)
        win_put_cell(route_window, x + i, y, uint8_t(cell[i]), warning_attr());
}

void put_blanks(int n) {
    for (int k = 0; k < n; ++k) win_putc(route_window, ' ');
}

// Repaints the cells of column k on the cursor line in `slot`'s attribute.
void paint_column(int k, int page, int slot) {
    if (!route_window || k < 0 || k >= route_column_count) return;
    const page_column& col = page_table(page)[k];
    int x = route_column_x(k, page), y = route_cursor_line();
    win_goto(route_window, x, y);
    uint8_t attr = uint8_t(route_window->attr[slot]);
    // Back from the highlight, a cell that warns keeps its colour.
    if (slot == WIN_ATTR_TEXT &&
        route_cell_warning(route_table, flight_params, aircraft, col.type, route_cursor))
        attr = warning_attr();
    for (int i = 0; i < route_columns[col.type].width; ++i) {
        uint16_t cell = win_get_cell(route_window, x + i, y);
        if (cell) win_put_cell(route_window, x + i, y, uint8_t(cell & 0xFF), attr);
    }
    if (slot == WIN_ATTR_TEXT && col.type == COL_WEATHER) route_weather_colour(route_cursor, x, y);
}

void hilite() {
    route_hilite_column(route_cur_column, route_page());
}
void lolite() {
    route_lolite_column(route_cur_column, route_page());
}

// Draws waypoint a on screen line n.
void draw_at(int a, int n) {
    win_goto(route_window, 1, window_line(n));
    route_draw_row(a, route_page());
}

void scroll(int direction) {
    for (int k = verbose() ? 2 : 1; k > 0; --k) win_scroll(route_window, direction);
}

void cursor_up() {
    if (route_cursor <= 0) return;
    lolite();
    if (!wpt_is_computed(route_wpt[route_cursor])) --route_wpt_number;
    --route_cursor;
    if (route_screen_line > 0) {
        --route_screen_line;
    } else {
        scroll(0);
        --route_top;
        draw_at(route_cursor, 0);
    }
    hilite();
}

void cursor_down() {
    if (route_cursor >= route_count - 1) return;
    lolite();
    ++route_cursor;
    if (!wpt_is_computed(route_wpt[route_cursor])) ++route_wpt_number;
    int last = std::min(screen_lines() - 1, route_count - 1);
    if (route_screen_line < last) {
        ++route_screen_line;
    } else {
        scroll(WIN_SCROLL_UP);
        ++route_top;
        draw_at(route_cursor, last);
    }
    hilite();
}

}  // namespace

int route_page() {
    return config_page();
}

void route_display_reset() {
    route_display = {};
}

void route_window_open() {
    route_window = win_open(1, 3, 20, 80, 0, 2);
    win_show(route_window);
    route_build_header(route_page());
}

int route_column_x(int k, int page) {
    const page_column* cols = page_table(page);
    int x = 1;
    for (int i = 0; i < k && cols[i].type >= 0; ++i)
        x += route_columns[cols[i].type].width + cols[i].spacing;
    return x;
}

int route_cursor_line() {
    return window_line(route_screen_line);
}

void route_build_header(int page) {
    const page_column* cols = page_table(page);
    std::string title;
    int n = 0;
    for (; cols[n].type >= 0; ++n) {
        title += route_columns[cols[n].type].header;
        title.append(cols[n].spacing, ' ');
    }
    title.resize(ROUTE_TITLE_LEN, '-');
    std::memcpy(route_display.title, title.data(), ROUTE_TITLE_LEN);
    route_display.title[ROUTE_TITLE_LEN] = '\0';
    route_column_count = int16_t(n);
    if (route_window) win_set_title(route_window, route_display.title);

    route_top = 0;
    route_screen_line = 0;
    route_cursor = 0;
    route_wpt_number = 1;
    route_cur_column = 0;
    route_hilite_column(0, page);
}

void route_redraw(int first) {
    int page = route_page();
    if (route_window) win_clear(route_window);
    route_build_header(page);
    // The callers always start at 0; another first waypoint becomes the top line and
    // the cursor, so that the cursor state keeps matching the screen.
    if (first > 0 && first < route_count) {
        route_top = route_cursor = int16_t(first);
        for (int a = 1; a <= first; ++a)
            if (!wpt_is_computed(route_wpt[a])) ++route_wpt_number;
    } else {
        first = 0;
    }
    if (route_window) {
        int shown = std::min<int>(route_count - first, screen_lines());
        for (int a = 0; a < shown; ++a) draw_at(first + a, a);
    }
    if (route_count < 2) {
        status_distance(0.0, 0.0);
    } else {
        const waypoint& from = route_wpt[0];
        const waypoint& to = route_wpt[route_count - 1];
        double total = 0.0;
        for (int i = 0; i < route_count - 1; ++i) total += route_wpt[i].distance;
        status_distance(gc_course_distance(from.lat, from.lon, to.lat, to.lon).distance, total);
    }
    route_hilite_column(route_cur_column, page);
}

void route_draw_row(int a, int page) {
    if (!route_window || a < 0 || a >= route_count) return;
    for (const page_column* col = page_table(page); col->type >= 0; ++col) {
        put_cell(col->type, a);
        put_blanks(col->spacing);
    }
    if (!verbose()) return;
    // The second line; it starts without the leading blank so that the last column
    // still fits the 78 columns of the window.
    win_goto(route_window, 1, route_window->cursor_row + 2);
    const int second_line[] = {14, 19, 15, 16, 17, 21, 18};
    for (int type : second_line) {
        if (type != 14) put_blanks(1);
        put_cell(type, a);
    }
}

void route_hilite_column(int k, int page) {
    paint_column(k, page, WIN_ATTR_BAR);
}
void route_lolite_column(int k, int page) {
    paint_column(k, page, WIN_ATTR_TEXT);
}

int route_page_key(int key) {
    int step = screen_lines();
    switch (key) {
        case KEY_UP:
            cursor_up();
            return 1;
        case KEY_DOWN:
            cursor_down();
            return 1;
        case KEY_PGUP:
            for (int k = 0; k < step; ++k) cursor_up();
            return 1;
        case KEY_PGDN:
            for (int k = 0; k < step; ++k) cursor_down();
            return 1;
        case KEY_HOME:
            while (route_cursor > 0) cursor_up();
            return 1;
        case KEY_END:
            while (route_cursor < route_count - 1) cursor_down();
            return 1;
        case KEY_LEFT:
            if (route_cur_column > 0) {
                lolite();
                --route_cur_column;
                hilite();
            }
            return 1;
        case KEY_RIGHT:
            if (route_cur_column < route_column_count - 1) {
                lolite();
                ++route_cur_column;
                hilite();
            }
            return 1;
        default:
            return 0;
    }
}

cmd_result route_edit_field() {
    if (route_count > 0 && route_cur_column < route_column_count) {
        const route_column& col = route_columns[page_table(route_page())[route_cur_column].type];
        if (col.edit) return col.edit();
    }
    beep();
    return CMD_UNCHANGED;
}

void navlog_compute() {
    navlog_calculate(route_table, flight_params, aircraft, winds_forecast);
    route_redraw(0);
}
