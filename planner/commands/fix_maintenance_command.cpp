// The F9 command.
#include "planner/commands/fix_maintenance_command.h"

#include "planner/route/entry_maint.h"
#include "platform/terminal/keyboard.h"

namespace {

// Opens route entry's maintenance window for F9 and reports CMD_DONE however it ended, as the
// call's outcome is not examined here.
cmd_result fix_maintenance() {
    entry_fix_maintenance();
    return CMD_DONE;
}

}  // namespace

const cmd_entry cmd_fix_maintenance = {
    .name = "fix-maintenance",
    .keys = {KEY_F9, 0},
    .label = "File maintenance",
    .exec = fix_maintenance,
    .flags = CMD_CHANGES_DATABASE,
};
