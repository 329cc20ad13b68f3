// Saving and loading route files by name.
#include "planner/commands/route_file_commands.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "formats/route_file.h"
#include "planner/flight/wb_session.h"
#include "planner/route/display.h"
#include "planner/route/route_files.h"
#include "planner/route/route_history.h"
#include "planner/screen/input.h"
#include "planner/screen/status.h"
#include "planner/screen/window.h"
#include "planner/state/route_table.h"

namespace {
constexpr int NAME_LEN = 12;
constexpr int SAVED_LINE = 18;  // the line of the name prompt
}  // namespace

const cmd_entry cmd_save_route = {
    .name = "save-route",
    .keys = {KEY_F2, 0},
    .label = "Save route file",
    .exec = route_save,
    .flags = CMD_CHANGES_NOTHING,
};
const cmd_entry cmd_load_route = {
    .name = "load-route",
    .keys = {KEY_F3, 0},
    .label = "Load route file",
    .exec = route_load_command,
    .flags = CMD_CHANGES_ROUTE,
};

// Returns true only once the route file is written; `route_save_if_changed` relies on this before
// a route is given up.
bool route_save_dialog() {
    if (route_count <= 0) {
        error_box(ROUTE_SAVE_EMPTY);
        return false;
    }
    std::string name = route_default_name();
    char prompt[32];
    std::snprintf(prompt, sizeof prompt, "Name <%.12s>:", name.c_str());
    // A default of 11 or 12 characters would reach column 20: the field follows it.
    std::string answer;
    // A 10-character default makes an 18-character prompt and keeps column 20; 12 characters make
    // 20 and move the field to column 22.
    if (!route_ask_name(prompt, std::max(20, int(std::strlen(prompt)) + 2), answer)) return false;
    if (!answer.empty()) name = answer;
    // The cast matters because toupper is undefined for negative values, which a plain char above
    // 127 can have.
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    name = name.substr(0, NAME_LEN);
    if (name.empty()) return false;
    // The name was cut to NAME_LEN above, so this copies at most 13 bytes including the
    // terminator.
    std::memcpy(route_name, name.c_str(), name.size() + 1);
    status_route();
    const std::string path = route_file_path(name);
    int result = route_file_save(path, route_wpt, route_count);
    if (result != RF_OK) {
        error_box(route_file_message(result));
        return false;
    }
    // A failure here is shown but does not undo the save: the route file is already written, so
    // the route still counts as clean.
    if (std::string e = wb_loading_save(path); !e.empty()) error_box(e.c_str());
    route_mark_clean();
    status_changed(false);
    if (route_window) {
        win_goto(route_window, 1, SAVED_LINE);
        win_clear_eol(route_window);
        win_printf(route_window, "Saved %d waypoints to %.60s", int(route_count), path.c_str());
    }
    return true;
}

bool route_save_if_changed() {
    if (!route_is_changed()) return true;
    const int answer = ask_yes_no_esc(ROUTE_CHANGED_QUESTION);
    if (answer < 0) return false;
    // Negative was Esc, 0 is No and lets the command go on at once; Yes goes on only if the dialog
    // really saved.
    return answer == 0 || route_save_dialog();
}

// The outcome of the dialog is dropped, since it has already shown its own errors and no command
// waits on it.
cmd_result route_save() {
    route_save_dialog();
    return CMD_DONE;
}

cmd_result route_load_command() {
    if (!route_save_if_changed()) return CMD_UNCHANGED;
    // Only a result of 0 from `route_load` counts as loaded; anything else reports the route as
    // unchanged.
    return route_load(nullptr) == 0 ? CMD_SHOWN : CMD_UNCHANGED;
}
