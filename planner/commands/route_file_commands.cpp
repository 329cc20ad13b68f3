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
#include "planner/screen/input.h"
#include "planner/screen/status.h"
#include "planner/screen/window.h"
#include "planner/state/route_table.h"

namespace {
constexpr int NAME_LEN = 12;
}  // namespace

int16_t route_save(int16_t, int16_t) {
    if (route_count <= 0) {
        error_box(ROUTE_SAVE_EMPTY);
        return 0;
    }
    std::string name = route_default_name();
    char prompt[32];
    std::snprintf(prompt, sizeof prompt, "Name <%.12s>:", name.c_str());
    // A default of 11 or 12 characters would reach column 20: the field follows it.
    std::string answer;
    if (!route_ask_name(prompt, std::max(20, int(std::strlen(prompt)) + 2), answer)) return 0;
    if (!answer.empty()) name = answer;
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    name = name.substr(0, NAME_LEN);
    if (name.empty()) return 0;
    std::memcpy(route_name, name.c_str(), name.size() + 1);
    status_route();
    int result = route_file_save(route_file_path(name), route_wpt, route_count);
    if (result != RF_OK)
        error_box(route_file_message(result));
    else if (std::string e = wb_loading_save(route_file_path(name)); !e.empty())
        error_box(e.c_str());
    return 0;
}

int16_t route_load_command(int16_t, int16_t) {
    route_load(nullptr);
    return 0;
}
