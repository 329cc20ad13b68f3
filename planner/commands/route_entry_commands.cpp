// F6, F10 and Ctrl-Y.
#include "planner/commands/route_entry_commands.h"

#include <cstring>

#include "formats/config.h"
#include "navdb/navdb.h"
#include "planner/commands/route_file_commands.h"
#include "planner/route/display.h"
#include "planner/route/entry.h"
#include "planner/route/route_files.h"
#include "planner/routing/airway.h"
#include "planner/screen/input.h"
#include "planner/screen/status.h"
#include "planner/screen/window.h"
#include "planner/state/route_table.h"

// Builds and edits the route by hand, through repeated calls of `route_entry_step` that run until
// it returns ENTRY_STOP. Entering a new route appends behind the last point, while adding starts
// behind the cursor. Adding and removing first drop the computed points, since `route_cursor` has
// to index entered points only, and both measure the legs again at the end.
const cmd_entry cmd_enter_route = {
    .name = "enter-new-route",
    .keys = {KEY_F6, 0},
    .label = "Enter new route",
    .exec = enter_new_route,
    .flags = CMD_CHANGES_ROUTE,
};
const cmd_entry cmd_add_waypoint = {
    .name = "add-waypoint",
    .keys = {KEY_F10, 0},
    .label = "Add waypoint",
    .exec = insert_after_current,
    .flags = CMD_CHANGES_ROUTE | CMD_ON_REAL_POINT,
};
const cmd_entry cmd_remove_waypoint = {
    .name = "remove-waypoint",
    .keys = {KEY_CTRL_Y, 0},
    .label = "Remove waypoint",
    .exec = delete_current,
    .flags = CMD_CHANGES_ROUTE | CMD_ON_REAL_POINT,
};

cmd_result enter_new_route() {
    // Asked before anything is touched, so that backing out can truthfully report CMD_UNCHANGED.
    if (!route_save_if_changed()) return CMD_UNCHANGED;
    status_distance(0.0, 0.0);
    route_reset();
    status_route();
    entry_reset();
    if (route_window) {
        win_clear(route_window);
        win_goto(route_window, 1, 1);
    }
    int16_t state = ENTRY_FIX;
    // The index is worked out afresh for every step: -1 while the route is empty, then the last
    // point, so each entry goes to the end.
    while (route_entry_step(route_count - 1, state) != ENTRY_STOP) {
    }
    if (route_count == 2) preferred_route();
    if (auto_strip_airways) awy_strip_redundant_points();
    return CMD_DONE;
}

cmd_result insert_after_current() {
    // The lines of the points entered go below the current waypoint, from the first
    // column, and not over its row from wherever its highlighted cell stands.
    if (route_window && route_count > 0) {
        int below = route_cursor_line() + (verbose_display ? 2 : 1);
        win_goto(route_window, 1, below < ROUTE_LINES ? below : ROUTE_LINES);
    }
    route_remove_computed();
    // With the computed points gone the cursor index is the waypoint number - 1; an
    // empty route starts at -1, before the first point.
    const int first = route_count > 0 ? route_cursor : -1;
    int b = first;
    entry_reset();
    int16_t state = ENTRY_FIX;
    nav_record rec;
    // An airway is accepted as the first entry only when the waypoint is in the database and has
    // an airway entry; the lookup must come first, as `ap_current_ptr` is read after it.
    if (b >= 0 && route_db_record(rec, b) == AP_FOUND && awy_pts_entry(ap_current_ptr()) != -1)
        state = ENTRY_FIX_OR_AIRWAY;
    for (;;) {
        int before = route_count;
        int16_t r = route_entry_step(b, state);
        // One step may add several points: from b = 2, three new ones give b = 5. Advancing before
        // the stop test also counts points added by the last step.
        b += route_count - before;
        if (r == ENTRY_STOP) break;
    }
    // The old follower's airway described a leg from the cursor waypoint, which is no longer its
    // predecessor. With the cursor at 1 and two points added, b is 3 and waypoint 4 becomes
    // direct; nothing changes when no point was added or none follows.
    if (b != first && b + 1 < route_count) std::memcpy(route_wpt[b + 1].via, VIA_DIRECT, 6);
    route_recompute_legs();
    return CMD_DONE;
}

cmd_result delete_current() {
    if (route_count == 0) {
        beep();
        return CMD_UNCHANGED;
    }
    route_remove_computed();
    route_delete_waypoint(route_cursor);
    // Deleting the last of four points leaves the cursor at 3 with a count of 3, so it moves to 2;
    // an emptied route puts it at 0.
    if (route_cursor >= route_count) route_cursor = int16_t(route_count > 0 ? route_count - 1 : 0);
    route_recompute_legs();
    return CMD_DONE;
}
