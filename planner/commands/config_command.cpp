// "Save configuration" with its error box.
#include "planner/commands/config_command.h"

#include <string>

#include "formats/config.h"
#include "planner/screen/message.h"

const cmd_entry cmd_config_load = {
    .name = "config-load",
    .keys = {0, 0},
    .label = "Load configuration",
    .exec = config_load_command,
    .flags = CMD_CHANGES_NOTHING,
};

cmd_result config_load_command() {
    config_load();
    return CMD_DONE;
}

const cmd_entry cmd_config_save = {
    .name = "config-save",
    .keys = {0, 0},
    .label = "Save configuration",
    .exec = config_save,
    .flags = CMD_CHANGES_NOTHING,
};

cmd_result config_save() {
    std::string error;
    if (config_write(&error)) return CMD_UNCHANGED;
    // The reason alone fits the box; the path may be longer than the screen is wide.
    const std::size_t colon = error.rfind(": ");
    const std::string reason = colon == std::string::npos ? error : error.substr(colon + 2);
    error_box((CONFIG_NOT_SAVED + reason).c_str());
    return CMD_DONE;
}
