// The recalculate command.
#include "planner/commands/recalculate_command.h"

#include "platform/terminal/keyboard.h"

namespace {

// Nothing is computed here: CMD_DONE together with the CMD_CHANGES_FLIGHT flag below leaves the
// work to the key loop.
cmd_result recalculate_route() {
    return CMD_DONE;
}

}  // namespace

const cmd_entry cmd_recalculate = {
    .name = "recalculate",
    .keys = {KEY_ALT_C, 0},
    .label = "Recalculate route",
    .exec = recalculate_route,
    .flags = CMD_CHANGES_FLIGHT,
};
