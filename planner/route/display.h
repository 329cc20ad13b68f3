// The route display: the planner's main window, one line per waypoint (two in verbose
// mode), with the columns of the current display page.
//
// The window (`route_window`, screen rows 3-22, 18 interior lines) is opened once at
// start-up by `route_window_open`. Its title holds the column headers of the page. A
// page is a list of (column type, spacing) pairs ended by type -1; there are 34 column
// types (`route_columns`), each with a header, a width, a formatter and, for the Route
// (3) and Var (23) columns, an in-place editor. The five pages are `display_pages[0..4]`;
// slots 5-9 are null. The page shown is `current_page` (formats/config.h); a
// value outside 0-4 shows page 0 and never indexes the table.
//
// The page interface of the key loop:
//   - `route_redraw(0)` redraws the display in the current page from the first waypoint,
//     shows the route distances on the status line and puts the cursor on waypoint 0,
//     column 0. Every navigation-log computation ends with it.
//   - `route_page_key(key)` offers a key to the page: Up, Down, PgUp, PgDn, Home, End,
//     Left, Right move the cursor (scrolling the window). Returns 1 when the key was
//     used, 0 otherwise.
//   - `route_edit_field()` runs the current column's editor (the Ins command), or beeps
//     on a column without one.
//
// Cursor state lives here (single instances, reset by every header build): the current
// waypoint is the route table's `route_cursor`; `route_wpt_number` counts the
// non-computed waypoints up to and including it (1-based), for the insert and delete
// commands. `route_display_reset` forgets the window and the state (tests).
//
// Without a route window (utilities, tests of other modules) every drawing call does
// nothing; `leg_headings` is pure computation on the route table.
#pragma once

#include <cstdint>

#include "formats/config.h"
#include "planner/screen/command.h"

struct window;

// The column types, in the order of the table `route_columns`.
enum route_column_type : int16_t {
    COL_WPT,  // 0
    COL_CLASS,
    COL_TO_FROM,
    COL_ROUTE,
    COL_DIST,
    COL_RNAV,  // 5
    COL_REF_CLASS,
    COL_FREQ,
    COL_ETE,
    COL_ETA,
    COL_GS,  // 10
    COL_WIND,
    COL_FUEL,
    COL_TOTAL_FUEL,
    COL_NAME,
    COL_LAT_LON,  // 15
    COL_RANGE,
    COL_ALT,
    COL_DEST_RNAV,
    COL_DB_FREQ,
    COL_FLIGHT_LEVEL,  // 20
    COL_MEA,
    COL_TC,
    COL_VAR,
    COL_LAT_LON_SHORT,
    COL_CITY,  // 25
    COL_DB_NAME,
    COL_STATE,
    COL_COUNTRY,
    COL_TH,
    COL_WC,  // 30
    COL_MH,
    COL_WEATHER,
    COL_FAC,
    ROUTE_COLUMN_TYPES,  // the number of column types
    COL_END = -1,        // ends a page
};
inline constexpr int ROUTE_PAGE_COUNT = CONFIG_PAGE_COUNT;
inline constexpr int ROUTE_PAGE_SLOTS = 10;  // digits 0-9
inline constexpr int ROUTE_LINES = 18;       // waypoints per screen, 9 when verbose
inline constexpr int ROUTE_LINES_VERBOSE = 9;
inline constexpr int ROUTE_TITLE_LEN = 79;  // the header is padded with '-' to this
inline constexpr int ROUTE_CELL_MAX = 34;   // the widest column (weather)

// One column type. `format` writes exactly `width` characters and a NUL into `out`
// (at least ROUTE_CELL_MAX + 1 bytes) for waypoint a. `edit` is null or the in-place
// editor of the column, run on the cursor waypoint; it returns 1 (key used).
struct route_column {
    route_column_type type;  // its own index in route_columns
    const char* header;
    int16_t width;
    void (*format)(char* out, int a);
    cmd_result (*edit)();
};
extern const route_column route_columns[ROUTE_COLUMN_TYPES];

// One entry of a page: a column type (COL_END ends the page) and the blanks after it.
struct page_column {
    int16_t type;
    int16_t spacing;
};
// Indexed by digit; slots 0-4 point at the five pages, 5-9 are null.
extern const page_column* const display_pages[ROUTE_PAGE_SLOTS];

// The display's state: its window and the cursor: screen line of the cursor (0-17, 0-8
// verbose), top waypoint shown, 1-based waypoint number of the cursor, current column and
// the page's column count. Every module names them by the references below.
struct route_display_state {
    window* win = nullptr;
    int16_t screen_line = 0;
    int16_t top = 0;
    int16_t wpt_number = 1;
    int16_t cur_column = 0;
    int16_t column_count = 0;
    char title[ROUTE_TITLE_LEN + 1] = "";  // kept as a pointer by the window
};
extern route_display_state route_display;

inline window*& route_window = route_display.win;
inline int16_t& route_screen_line = route_display.screen_line;
inline int16_t& route_top = route_display.top;
inline int16_t& route_wpt_number = route_display.wpt_number;
inline int16_t& route_cur_column = route_display.cur_column;
inline int16_t& route_column_count = route_display.column_count;

// Opens the route window and builds the header (start-up).
void route_window_open();
// Clears the window, rebuilds the header, draws the rows from waypoint 0, shows the
// route distances and highlights the current column. The callers pass 0; another
// waypoint becomes the top line and the cursor.
void route_redraw(int first);

// Recomputes the whole navigation log and redraws the route display from its first
// waypoint. The key loop calls it once after a command that changed the route, and
// route loading after it installed a route.
void navlog_compute();
// The page's key handler: 1 when the key was used, else 0.
int route_page_key(int key);
// Ins: the current column's editor on the cursor waypoint; a beep where there is none.
cmd_result route_edit_field();
// Builds the header title of `page` and resets the cursor state.
void route_build_header(int page);
// Writes the cells of waypoint a at the window's cursor (and its second line in verbose
// mode).
void route_draw_row(int a, int page);
// Paints column k of the cursor line in the bar attribute, or back in the text one.
void route_hilite_column(int k, int page);
void route_lolite_column(int k, int page);
// Mean true course, true heading and magnetic heading of the leg ending at a, into
// side entry a. Nothing for a = 0.
void leg_headings(int a);

// Screen position of column k of `page`: window x (from 1), and the window line of the
// cursor waypoint.
int route_column_x(int k, int page);
int route_cursor_line();

// The in-place editors of the Route (3) and Var (23) columns, on the cursor waypoint.
// CMD_DONE when they changed the route (the key loop then recomputes it), else
// CMD_UNCHANGED.
//   Route: up to 6 characters, upper-cased. Enter stores a typed airway as the via of
//     the leg leaving the cursor and expands the leg along its via (auto-strip after it
//     when configured); Alt-D makes the leg direct; Esc changes nothing. On the last
//     waypoint, which has no leaving leg, the editor only beeps.
//   Var: two digits and E or W; Enter stores the value (west without a letter) and
//     redraws, Esc changes nothing.
cmd_result route_edit_via();
cmd_result route_edit_var();

// The weather cell (column 32) of waypoint a: for SA, FT, NO, UA, FD, FDHI and SD the
// nearest reporting station within 3 degrees of latitude and longitude, "----" where
// there is none. Needs the pre-filter table (database open in mode 1).
void route_weather_cell(char* out, int a);
// Colours each station field of the weather cell of waypoint a, drawn at window cell
// (x, y), whose station has a METAR in the last weather round, by its flight category.
void route_weather_colour(int a, int x, int y);

// The display page in force: `current_page` when it is 0-4, else 0.
int route_page();
// Forgets the window (without closing it) and resets the cursor state. For tests.
void route_display_reset();
