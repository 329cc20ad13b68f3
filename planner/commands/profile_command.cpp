// Showing the vertical profile.
#include "planner/commands/profile_command.h"

#include <memory>
#include <string>

#include "planner/output/profile.h"
#include "planner/screen/window.h"
#include "planner/state/route_table.h"
#include "platform/graphics/png.h"
#include "platform/graphics/show.h"

// Draws the route's vertical profile, writes it as a PNG and shows it until dismissed, then puts
// the text screen back.
const cmd_entry cmd_profile_chart = {
    .name = "vertical-profile",
    .keys = {0, 0},
    .label = "Vertical profile",
    .exec = profile_chart,
    .flags = CMD_CHANGES_NOTHING,
};

cmd_result profile_chart() {
    // A profile needs at least one leg, hence two waypoints.
    if (route_count < 2) return CMD_UNCHANGED;
    auto c = std::make_unique<canvas>();
    if (profile_draw(*c) != 0) return CMD_UNCHANGED;
    uint8_t* saved = screen_save();
    // A failed write does not stop the display: its error text takes the place of the file name in
    // the caption.
    std::string error = gr_write_png(*c, CHART_PROFILE_PNG);
    std::string caption =
        error.empty() ? std::string("Profile written to ") + CHART_PROFILE_PNG : error;
    gr_show_and_wait(*c, caption + " -- any key to return");
    screen_restore(saved);
    return CMD_UNCHANGED;
}
