// The route window, its header, rows, cursor and keys.
#include "planner/route/display.h"

#include <cstring>

#include "planner/shell/config.h"

window* route_window = nullptr;
int16_t route_screen_line = 0;
int16_t route_top = 0;
int16_t route_wpt_number = 1;
int16_t route_cur_column = 0;
int16_t route_column_count = 0;

int route_page() {
    return current_page >= 0 && current_page < ROUTE_PAGE_COUNT ? current_page : 0;
}

void route_display_reset() {
    route_window = nullptr;
    route_screen_line = 0;
    route_top = 0;
    route_wpt_number = 1;
    route_cur_column = 0;
    route_column_count = 0;
}

void route_window_open() {}
void route_redraw(int) {}
int route_page_key(int) { return 0; }
void route_build_header(int) {}
void route_draw_row(int, int) {}
void route_hilite_column(int, int) {}
void route_lolite_column(int, int) {}
void leg_headings(int) {}
