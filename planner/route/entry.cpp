// Route entry: the prompts of F6 and F10, the classification of what was typed, and the
// airway and crossing handling between prompts.
#include "planner/route/entry.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "formats/config.h"
#include "navdb/navdb.h"
#include "planner/dbmaint/search.h"
#include "planner/route/display.h"
#include "planner/route/entry_maint.h"
#include "planner/routing/airway.h"
#include "planner/screen/input.h"
#include "planner/screen/message.h"
#include "planner/screen/picklist.h"
#include "planner/screen/window.h"
#include "planner/state/route_table.h"

namespace {

// The module's state; `entry_reset` puts it back.
struct entry_state {
    // The airway named after the last point (ENTRY_AIRWAY_FIX), blank-padded.
    char pending_airway[AWY_NAME_LEN + 1] = "      ";
} entry_module;

char (&pending_airway)[AWY_NAME_LEN + 1] = entry_module.pending_airway;

constexpr char KEY_SUMMARY[] =
    " F2/LAT-LON F3/RHO-THETA F4/2 RADIALS ALT-S SEARCH F9/FILE MAINT.  ESC/EXIT";

void set_pending(const char* name) {
    std::memcpy(pending_airway, name, AWY_NAME_LEN);
    pending_airway[AWY_NAME_LEN] = '\0';
}

// The text as an entry text: "L/L" and the like, padded to 10 and terminated.
void set_entry_text(char* text, const char* value) {
    std::snprintf(text, ENTRY_TEXT_LEN + 1, "%-10s", value);
}

// True when route point a lies on the airway.
bool on_airway(const char* airway, int a) {
    return awy_point_node(airway, a) != 0;
}

// Expands the leg a -> a + 1 along the pending airway; reports what the expansion could
// not do (a gap removes the end fix again).
void expand_leg(int a) {
    std::memcpy(route_wpt[a + 1].via, pending_airway, AWY_NAME_LEN);
    int16_t result = awy_expand(a);
    if (result != AWY_EXPANDED) entry_error(awy_expand_message(result));
}

}  // namespace

void entry_reset() {
    entry_module = {};
}

void entry_error(const char* text) {
    if (route_window) win_printf(route_window, "*ERROR->%s", text);
    error_box(text);
}

int entry_read(int a, const char* prompt, char* text) {
    win_goto(nullptr, 1, 1);
    win_printf(nullptr, " %d.  %s", a + 2, prompt);
    // The field takes one character more than an entry holds, so that an entry typed too
    // long is refused as a whole instead of being taken without its last characters.
    char field[ENTRY_TEXT_LEN + 2];
    int n;
    for (;;) {
        n = read_field(1, 28, ENTRY_TEXT_LEN + 1, field);
        if (n >= 0) break;
        text[0] = field[0];
        int key = field_key(text);
        if (key == KEY_ALT_S) {
            search_menu_popup();
        } else if (key == KEY_F9) {
            entry_fix_maintenance();
        } else {
            text[1] = '\0';
            return 0;
        }
    }
    const int kept = n < ENTRY_TEXT_LEN ? n : ENTRY_TEXT_LEN;
    std::memcpy(text, field, size_t(kept));
    text[kept] = '\0';
    if (n == 0) return 0;
    for (int i = 0; i < kept; ++i)
        text[i] = char(std::toupper(static_cast<unsigned char>(text[i])));
    for (int i = kept; i < ENTRY_TEXT_LEN; ++i) text[i] = ' ';
    text[ENTRY_TEXT_LEN] = '\0';
    // An overlong entry keeps its length: no format has it, and classification refuses it.
    return n;
}

int16_t classify_entry(int a, char* text, int length) {
    if (length == 0) {
        int16_t (*dialog)(int) = nullptr;
        const char* done = nullptr;
        switch (static_cast<unsigned char>(text[0])) {
            case KEY_F2:
                dialog = enter_lat_lon, done = "L/L";
                break;
            case KEY_F3:
                dialog = enter_rnav_point, done = "VOR R/D";
                break;
            case KEY_F4:
                dialog = enter_two_radials, done = "VOR/VOR";
                break;
            default:
                return ENTRY_NONE;
        }
        // A cancelled dialog leaves no key code behind for the route window's line.
        const bool inserted = dialog(a) != 0;
        set_entry_text(text, inserted ? done : "");
        return inserted ? ENTRY_OFF_AIRWAY : ENTRY_REJECTED;
    }
    if (length == ENTRY_LAT_LON_LEN && parse_typed_lat_lon(a, text)) return ENTRY_OFF_AIRWAY;
    if (length == ENTRY_RNAV_LEN && parse_typed_rnav(a, text)) return ENTRY_OFF_AIRWAY;
    // Airway names have at most 6 characters: a longer text is never one.
    if (length <= AWY_NAME_LEN && awy_find(text) != 0) return ENTRY_AIRWAY;
    if (length > int(IDENT_LEN)) {
        entry_error("Illegal fix entry format");
        return ENTRY_REJECTED;
    }
    nav_record rec;
    if (pick_record(rec, text, length) != AP_FOUND) {
        entry_error("Fix not found or known");
        return ENTRY_REJECTED;
    }
    int16_t airways = awy_pts_entry(ap_current_ptr());
    if (entry_insert_fix(rec, a) != 0) return ENTRY_REJECTED;
    return airways != -1 ? ENTRY_ON_AIRWAY : ENTRY_OFF_AIRWAY;
}

int16_t airway_crossing(const char* airway1, const char* airway2) {
    int16_t header = awy_find(airway1);
    if (header == 0) return 0;
    awy_node node;
    // A damaged file (no last-fix mark) ends at the next header or the end of the file.
    for (int32_t k = header + 1; k <= AWY_MAX_NODES; ++k) {
        if (!awy_read_node(node, k) || node.is_header()) return 0;
        nav_record fix;
        if (ap_read_ptr(fix, node.ptr) == 0 && awy_fix_node_of(airway2, node.ptr) != 0)
            return node.ptr;
        if (node.is_last()) return 0;
    }
    return 0;
}

int16_t route_entry_step(int a, int16_t& state) {
    if (route_count >= ROUTE_CAPACITY) {
        error_box(ROUTE_FULL_MESSAGE);
        return ENTRY_STOP;
    }
    window* keys = win_open_titled(1, 23, 3, 80, 1, 1, "Waypoint entry");
    if (keys) win_puts_at(keys, 1, 1, KEY_SUMMARY);
    window* entry = win_open_titled(15, 16, 4, 40, 1, 4, "Route entry");
    char text[ENTRY_TEXT_LEN + 1];
    char message[48];
    int16_t r = ENTRY_NONE;
    if (entry) {
        switch (state) {
            case ENTRY_FIX:
            default:
                r = classify_entry(a, text, entry_read(a, "Fix:  ", text));
                if (r == ENTRY_AIRWAY) entry_error("Airway not valid here");
                if (r == ENTRY_ON_AIRWAY) state = ENTRY_FIX_OR_AIRWAY;
                break;
            case ENTRY_FIX_OR_AIRWAY:
                r = classify_entry(a, text, entry_read(a, "Fix or airway:", text));
                if (r == ENTRY_AIRWAY) {
                    if (on_airway(text, a)) {
                        set_pending(text);
                        state = ENTRY_AIRWAY_FIX;
                    } else {
                        std::snprintf(message, sizeof message, "Fix %5.5s not on airway %.6s",
                                      route_wpt[a].ident, text);
                        entry_error(message);
                    }
                }
                if (r == ENTRY_OFF_AIRWAY) state = ENTRY_FIX;
                break;
            case ENTRY_AIRWAY_FIX:
                // A refused entry keeps the pending airway: the pilot may try again.
                r = classify_entry(a, text, entry_read(a, "Airway fix or airway:", text));
                if (r == ENTRY_AIRWAY) {
                    int16_t crossing = airway_crossing(pending_airway, text);
                    nav_record fix;
                    if (crossing == 0) {
                        entry_error("Airways do not intersect");
                    } else if (crossing == route_side[a].rec_ptr) {
                        // The airways cross at the last point itself: go on along the
                        // new one from there rather than put the point in twice.
                        set_pending(text);
                        state = ENTRY_AIRWAY_FIX;
                    } else if (ap_read_ptr(fix, crossing) == 0 &&
                               entry_insert_fix(fix, a, crossing) == 0) {
                        expand_leg(a);
                        set_pending(text);
                        state = ENTRY_AIRWAY_FIX;
                    }
                } else if (r == ENTRY_ON_AIRWAY || r == ENTRY_OFF_AIRWAY) {
                    // The fix chosen may have a longer identifier than the text typed.
                    if (!on_airway(pending_airway, a + 1)) {
                        std::snprintf(message, sizeof message, "Fix %5.5s not on airway %s", text,
                                      pending_airway);
                        entry_error(message);
                        route_delete_waypoint(a + 1);
                    } else {
                        expand_leg(a);
                        state = ENTRY_FIX_OR_AIRWAY;
                    }
                }
                break;
        }
    }
    // A null handle would name the top window: close only what was opened.
    if (entry) win_close(entry);
    if (keys) win_close(keys);
    if (r == ENTRY_NONE) return ENTRY_STOP;
    if (route_window) win_printf(route_window, "%3d %s\n", a + 2, text);
    return r == ENTRY_AIRWAY ? ENTRY_AIRWAY_HANDLED : ENTRY_GO_ON;
}
