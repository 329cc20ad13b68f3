// The key loop.
#include "planner/shell/main_loop.h"

#include "formats/config.h"
#include "planner/commands/field_edit_command.h"
#include "planner/route/display.h"
#include "planner/route/route_history.h"
#include "planner/route/route_recovery.h"
#include "planner/screen/input.h"
#include "planner/screen/status.h"
#include "planner/screen/window.h"
#include "planner/shell/commands.h"
#include "planner/state/route_table.h"

namespace {

// A command on the waypoint under the cursor has nothing to work on at a computed point.
bool on_computed_point(const cmd_entry& c) {
    // The range tests come before the indexing. With an empty route a cursor of 0 fails `0 < 0`,
    // so the result is false and the command still runs.
    return (c.flags & CMD_ON_REAL_POINT) && route_cursor >= 0 && route_cursor < route_count &&
           wpt_is_computed(route_wpt[route_cursor]);
}

}  // namespace

void command_run(const cmd_entry& c) {
    if (on_computed_point(c)) {
        beep();
        return;
    }
    // Asked once and kept, so that the steps before and after the command always pair up.
    const bool tracked = c.tracks_route();
    if (tracked) {
        history_before();
        recovery_command_starts();
    }
    const cmd_result r = c.exec();
    if (tracked) {
        // Only a finished command recomputes the log, but `history_after` follows whatever the
        // result, to match `history_before`.
        if (r == CMD_DONE) navlog_compute();
        history_after();
    }
    show_later_boxes();
    status_changed(route_is_changed());
    recovery_update();
}

void main_loop_key(int key) {
    // A digit is used up here even when its slot is empty, so it can never act as a hot key.
    if (key >= '0' && key <= '9') {
        int digit = key - '0';
        if (display_pages[digit]) {
            current_page = int16_t(digit);
            route_redraw(0);
        } else {
            beep();
        }
        return;
    }
    // The page comes before the command list: a key it takes hides a command with the same key.
    if (route_page_key(key)) return;
    if (key == KEY_INS) {
        command_run(cmd_edit_field);
        return;
    }
    if (const cmd_entry* c = find_hot_key(key, command_list)) {
        command_run(*c);
        return;
    }
    if (key == '/') {
        // A null from the menu means no command to run, and the key ends there without a beep.
        if (const cmd_entry* c = run_menu(2, 2, main_menu, command_list)) command_run(*c);
        return;
    }
    if (key != KEY_ESC) beep();
}

void main_loop() {
    for (;;) {
        win_sync_cursor();
        main_loop_key(get_key());
    }
}
