// The Ins command.
#include "planner/commands/field_edit_command.h"

#include "planner/route/display.h"
#include "platform/terminal/keyboard.h"

// Binds Ins to route_edit_field and marks the command as changing the route, without a menu label.
const cmd_entry cmd_edit_field = {
    .name = "edit-field",
    .keys = {KEY_INS, 0},
    .label = nullptr,
    .exec = route_edit_field,
    .flags = CMD_CHANGES_ROUTE,
};
