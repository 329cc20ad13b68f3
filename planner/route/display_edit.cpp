// The in-place editors of the Route and Var columns.
//
// Both blank their cell on the cursor line and read keys into it directly; every key
// they cannot use is refused with a beep.
#include <cctype>
#include <cstring>

#include "formats/config.h"
#include "geo/geodesy.h"
#include "planner/route/display.h"
#include "planner/routing/airway.h"
#include "planner/screen/input.h"
#include "planner/screen/message.h"
#include "planner/screen/window.h"
#include "planner/state/route_table.h"

namespace {

constexpr int VIA_LEN = 6;
constexpr int VAR_LEN = 3;
// Larger variations are found only near the magnetic poles, where a compass is no guide.
constexpr int VAR_MAX = 60;
constexpr char VAR_REFUSED[] = "Variation is 0 to 60 degrees, then E or W";
constexpr char VAR_NO_LETTER[] = "East or west? Type E or W after the degrees, as 15E";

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

// What an editor's key handler answers: a character to echo in the cell, a refusal
// (beep), or the end of the edit with the cell shown again.
constexpr int KEY_REFUSED = 0;
constexpr int EDIT_DONE = -1;

// The key loop both editors share: blanks `width` cells and hands every key but Enter
// and Esc to `take`. True when Enter ended the edit; false after Esc or EDIT_DONE, with
// the cell redrawn.
template <typename Take>
bool edit_cell(int width, Take take) {
    blank_cell(width);
    for (;;) {
        win_sync_cursor();
        int key = get_key();
        if (key == KEY_ENTER) return true;
        int echo = key == KEY_ESC ? EDIT_DONE : take(key);
        if (echo == EDIT_DONE) {
            redraw_cell();
            return false;
        }
        if (echo == KEY_REFUSED)
            beep();
        else
            win_putc(route_window, char(echo));
    }
}

// The first waypoint after the cursor that is not computed: the real end of the leg
// that leaves the cursor (a top of climb only splits that leg); route_count if none.
int leg_end() {
    int e = route_cursor + 1;
    while (e < route_count && wpt_is_computed(route_wpt[e])) ++e;
    return e;
}

// Sets the via of the leg leaving the cursor: in its real end point, which keeps it when
// the computed points go, and in the computed points on the way, which show it until then.
void set_leg_via(const char via[6]) {
    for (int i = route_cursor + 1, e = leg_end(); i <= e && i < route_count; ++i)
        std::memcpy(route_wpt[i].via, via, 6);
}

}  // namespace

cmd_result route_edit_via() {
    // The via belongs to the record after the cursor: the last waypoint has none. A
    // computed point is no place to start an airway, as for the expand command.
    if (route_cursor >= route_count - 1 || wpt_is_computed(route_wpt[route_cursor]) ||
        leg_end() >= route_count) {
        beep();
        return CMD_UNCHANGED;
    }
    char typed[VIA_LEN];
    int count = 0;
    bool made_direct = false;
    bool entered = edit_cell(VIA_LEN, [&](int key) {
        if (key == KEY_ALT_D) {
            set_leg_via(VIA_DIRECT);
            made_direct = true;
            return EDIT_DONE;
        }
        if (key < ' ' || key >= KEY_DEL || count == VIA_LEN) return KEY_REFUSED;
        typed[count] = char(std::toupper(key));
        return int(typed[count++]);
    });
    if (!entered) return made_direct ? CMD_DONE : CMD_UNCHANGED;
    // As the expand command does, on the leg from the cursor once the computed points
    // are gone; an airway the leg does not lie on is refused and the leg keeps the via it
    // had, so that the display never shows an airway that is not flown.
    route_remove_computed();
    char old_via[VIA_LEN];
    std::memcpy(old_via, route_wpt[route_cursor + 1].via, VIA_LEN);
    if (count > 0) {
        std::memset(route_wpt[route_cursor + 1].via, ' ', VIA_LEN);
        std::memcpy(route_wpt[route_cursor + 1].via, typed, count);
    }
    int16_t code = awy_expand(route_cursor);
    if (code != AWY_EXPANDED && code != AWY_DIRECT && code != AWY_GAP)
        std::memcpy(route_wpt[route_cursor + 1].via, old_via, VIA_LEN);
    route_recompute_legs();
    // Said over the recomputed route, so that the pilot sees what became of the leg.
    if (code != AWY_EXPANDED) error_box_later(awy_expand_message(code));
    if (auto_strip_airways) awy_strip_redundant_points();
    return CMD_DONE;
}

cmd_result route_edit_var() {
    // A computed point has no variation of its own (its cell is blank) and is made anew
    // by every computation: nothing typed there would last.
    if (route_cursor >= route_count || wpt_is_computed(route_wpt[route_cursor])) {
        beep();
        return CMD_UNCHANGED;
    }
    // One or two digits, then E or W; a value other than 0 without a letter is asked
    // again with the letter (east and west are 2 x the value apart). A key
    // that was refused and not followed by a letter leaves the entry in doubt ("14X"
    // is no variation), and so does a value beyond VAR_MAX: both are refused on Enter.
    int value = 0, digits = 0;
    bool letter_given = false, refused = false;
    bool entered = edit_cell(VAR_LEN, [&](int key) {
        int letter = key < 128 ? std::toupper(key) : 0;
        if (!letter_given && digits < 2 && key >= '0' && key <= '9') {
            value = value * 10 + (key - '0');
            ++digits;
            return key;
        }
        if (!letter_given && digits > 0 && (letter == 'E' || letter == 'W')) {
            if (letter == 'E') value = -value;
            letter_given = true;
            refused = false;
            return letter;
        }
        // After the letter the entry is complete: a further key changes nothing.
        if (!letter_given) refused = true;
        return KEY_REFUSED;
    });
    if (!entered) return CMD_UNCHANGED;
    if (digits > 0 && (refused || value > VAR_MAX || value < -VAR_MAX)) {
        error_box(VAR_REFUSED);
        redraw_cell();
        return CMD_UNCHANGED;
    }
    if (digits > 0 && !letter_given && value != 0) {
        error_box(VAR_NO_LETTER);
        redraw_cell();
        return CMD_UNCHANGED;
    }
    if (digits == 0) {
        route_redraw(0);
        return CMD_UNCHANGED;
    }
    // The radial is the reference VOR's, read with the VOR's variation: only the point's
    // own variation changes, so the radial takes the difference and its magnetic value
    // (radial plus the point's variation) stays.
    waypoint& w = route_wpt[route_cursor];
    if (w.ref_dist != 0.0f) w.radial = float(norm360(double(w.radial) + w.ref_var - value));
    w.ref_var = int8_t(value);
    return CMD_DONE;
}
