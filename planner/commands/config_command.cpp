// "Save configuration" with its error box.
#include "planner/commands/config_command.h"

#include <string>

#include "formats/config.h"
#include "planner/screen/message.h"

int16_t config_save(int16_t, int16_t) {
    std::string error;
    if (config_write(&error)) return 0;
    // The reason alone fits the box; the path may be longer than the screen is wide.
    const std::size_t colon = error.rfind(": ");
    const std::string reason = colon == std::string::npos ? error : error.substr(colon + 2);
    error_box((CONFIG_NOT_SAVED + reason).c_str());
    return 0;
}
