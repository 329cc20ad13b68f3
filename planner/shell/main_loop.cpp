// The key loop.
#include "planner/shell/main_loop.h"

#include "formats/config.h"
#include "planner/route/display.h"
#include "planner/screen/input.h"
#include "planner/screen/window.h"
#include "planner/shell/commands.h"

void main_loop_key(int key) {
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
    if (route_page_key(key)) return;
    if (command cmd = find_hot_key(key, hot_keys)) {
        cmd(0, 0);
        return;
    }
    if (key == '/') {
        if (command cmd = run_menu(2, 2, main_menu, hot_keys)) cmd(0, 0);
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
