// The shell's toggles.
#include "planner/commands/toggles.h"

#include "planner/route/display.h"
#include "planner/state/config.h"
#include "planner/state/route_table.h"
#include "platform/terminal/keyboard.h"

const cmd_entry cmd_toggle_verbose = {"toggle-verbose", {KEY_ALT_V, 0}, nullptr, toggle_verbose, CMD_CHANGES_NOTHING};
const cmd_entry cmd_toggle_slant = {"toggle-slant-range", {KEY_ALT_S, 0}, "Toggle slant range correction", toggle_slant_range, CMD_CHANGES_NOTHING};
const cmd_entry cmd_toggle_inserted = {"toggle-inserted", {KEY_ALT_M, 0}, nullptr, toggle_inserted, CMD_CHANGES_NOTHING};

cmd_result toggle_verbose() {
    verbose_display = verbose_display ? 0 : 1;
    route_redraw(0);
    return CMD_DONE;
}

cmd_result toggle_slant_range() {
    slant_range_corr = slant_range_corr == 0 ? 1 : 0;
    return CMD_DONE;
}

cmd_result toggle_inserted() {
    if (route_cursor >= 0 && route_cursor < route_count)
        route_side[route_cursor].flags ^= SIDE_INSERTED;
    return CMD_DONE;
}
