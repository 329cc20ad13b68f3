// The shell's toggles.
#include "planner/commands/toggles.h"

#include "formats/config.h"
#include "planner/route/display.h"
#include "planner/state/route_table.h"
#include "platform/terminal/keyboard.h"

// Each handler flips one piece of shared planner state in place and returns CMD_DONE; the entries
// bind the handlers to their Alt keys.
const cmd_entry cmd_toggle_verbose = {
    .name = "toggle-verbose",
    .keys = {KEY_ALT_V, 0},
    .label = nullptr,
    .exec = toggle_verbose,
    .flags = CMD_CHANGES_NOTHING,
};
const cmd_entry cmd_toggle_slant = {
    .name = "toggle-slant-range",
    .keys = {KEY_ALT_S, 0},
    .label = "Toggle slant range correction",
    .exec = toggle_slant_range,
    .flags = CMD_CHANGES_NOTHING,
};
const cmd_entry cmd_toggle_inserted = {
    .name = "toggle-inserted",
    .keys = {KEY_ALT_M, 0},
    .label = nullptr,
    .exec = toggle_inserted,
    .flags = CMD_CHANGES_NOTHING,
};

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
    // With route_count 0 no cursor passes both tests, so no entry is touched. The XOR flips
    // SIDE_INSERTED alone and leaves the entry's other flag bits as they were.
    if (route_cursor >= 0 && route_cursor < route_count)
        route_side[route_cursor].flags ^= SIDE_INSERTED;
    return CMD_DONE;
}
