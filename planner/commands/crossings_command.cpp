// "Longitudinal crossings": reporting points at every meridian of an increment on the
// current leg.
#include "planner/commands/routing_commands.h"
#include "planner/routing/crossings.h"
#include "planner/screen/input.h"
#include "planner/screen/message.h"
#include "planner/screen/window.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"

namespace {

// The increment as typed (up to 6 characters); false when nothing was typed.
bool ask_increment(char text[8]) {
    window* w = win_open_titled(20, 10, 3, 40, 0, 4, "Add longitudinal crossings");
    if (!w) return false;
    win_goto(w, 1, 1);
    win_puts(w, "Increment ");
    const int typed = read_field(0, 0, 6, text);
    win_close(w);
    // Catches both Enter on an empty field and a leaving key; the window is closed by then on
    // either path.
    if (typed <= 0) return false;
    text[6] = '\0';
    return true;
}

}  // namespace

const cmd_entry cmd_crossings = {
    .name = "crossings",
    .keys = {0, 0},
    .label = "Longitudinal crossings",
    .exec = crossings_command,
    .flags = CMD_CHANGES_ROUTE | CMD_ON_REAL_POINT,
};

cmd_result crossings_command() {
    char text[8] = {};
    if (!ask_increment(text)) return CMD_UNCHANGED;
    int32_t step = 0;
    if (crossings_parse_increment(text, &step) != XING_OK) {
        error_box(crossings_message(XING_BAD_STEP));
        return CMD_UNCHANGED;
    }
    route_remove_computed();
    const int16_t result = crossings_insert(route_cursor, step, flight_params, nullptr);
    route_recompute_legs();
    if (result == XING_NO_LEG)
        beep();
    else if (result != XING_OK)
        error_box_later(crossings_message(result));
    return CMD_DONE;
}
