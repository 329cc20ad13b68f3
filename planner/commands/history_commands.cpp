// Undo and redo.
#include "planner/commands/history_commands.h"

#include "planner/route/display.h"
#include "planner/route/route_history.h"
#include "planner/screen/input.h"
#include "planner/screen/status.h"

namespace {

cmd_result step(bool (*go)()) {
    if (!go()) {
        beep();
        return CMD_UNCHANGED;
    }
    status_route();
    status_altitude();
    route_redraw(0);
    return CMD_UNCHANGED;
}

cmd_result undo() {
    return step(history_undo);
}
cmd_result redo() {
    return step(history_redo);
}

}  // namespace

// They move in the history themselves: the loop must not record them as a step.
const cmd_entry cmd_undo = {
    .name = "undo",
    .keys = {KEY_ALT_Z, 0},
    .label = "Undo route change",
    .exec = undo,
    .flags = 0,
};
const cmd_entry cmd_redo = {
    .name = "redo",
    .keys = {KEY_ALT_Q, 0},
    .label = "Redo route change",
    .exec = redo,
    .flags = 0,
};
