// The exit command.
#include "planner/commands/exit_command.h"

#include "planner/commands/route_file_commands.h"
#include "planner/route/route_recovery.h"
#include "platform/fatal.h"
#include "platform/terminal/keyboard.h"

namespace {

void (*orderly_end)() = nullptr;

}  // namespace

const cmd_entry cmd_exit = {
    .name = "exit",
    .keys = {KEY_ALT_X, 0},
    .label = "Quit",
    .exec = exit_planner,
    .flags = CMD_CHANGES_NOTHING,
};

void exit_set_end(void (*end)()) {
    orderly_end = end;
}

cmd_result exit_planner() {
    if (!route_save_if_changed()) return CMD_UNCHANGED;
    // Saved or given up: nothing is left to recover.
    recovery_discard();
    if (orderly_end) orderly_end();
    sys_exit(0);
}
