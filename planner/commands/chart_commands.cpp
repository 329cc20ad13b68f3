// The chart commands: screen save, drawing, the PNG file, the picture, the way back.
#include "planner/commands/chart_commands.h"

#include <cstdio>
#include <memory>
#include <string>

#include "planner/output/chart.h"
#include "planner/screen/input.h"
#include "planner/screen/window.h"
#include "planner/state/route_table.h"
#include "platform/graphics/png.h"
#include "platform/graphics/show.h"

namespace {

// Writes the picture, shows it until a key or Ctrl-C, then the saved text screen.
void show_chart(const canvas& c, const char* png_name, uint8_t* saved_screen) {
    // An empty string means the file was written. A failure only changes the caption; the picture
    // is still shown.
    std::string error = gr_write_png(c, png_name);
    std::string caption = error.empty() ? std::string("Chart written to ") + png_name : error;
    gr_show_and_wait(c, caption + " -- any key to return");
    screen_restore(saved_screen);
}

}  // namespace

const cmd_entry cmd_graph_route = {
    .name = "graph-route",
    .keys = {KEY_ALT_G, 0},
    .label = "Graph route",
    .exec = graph_route,
    .flags = CMD_CHANGES_NOTHING,
};
const cmd_entry cmd_nearest_graphics = {
    .name = "nearest-graphics",
    .keys = {KEY_ALT_N, 0},
    .label = nullptr,
    .exec = nearest_chart,
    .flags = CMD_CHANGES_NOTHING,
};

cmd_result graph_route() {
    // Drawing the route takes at least one leg, hence two points; the close-up below accepts a
    // single one.
    if (route_count < 2) return CMD_UNCHANGED;
    uint8_t* saved = screen_save();
    auto c = std::make_unique<canvas>();
    // With nothing drawn, the text screen is put back here, because show_chart, which otherwise
    // restores it, is skipped; no PNG is written either.
    if (chart_draw_route(*c) != 0) {
        screen_restore(saved);
        return CMD_UNCHANGED;
    }
    show_chart(*c, CHART_ROUTE_PNG, saved);
    return CMD_DONE;
}

cmd_result nearest_chart() {
    if (route_count < 1) return CMD_UNCHANGED;
    uint8_t* saved = screen_save();
    auto c = std::make_unique<canvas>();
    int unknown = 0;
    // Counts the skipped records into `unknown`, which is kept until the picture has been left.
    chart_draw_leg(*c, unknown);
    show_chart(*c, CHART_LEG_PNG, saved);
    // Has to follow show_chart: its screen_restore would wipe out a box drawn earlier. One record
    // gives "1 record skipped", three give "3 records skipped".
    if (unknown > 0) {
        char text[80];
        std::snprintf(text, sizeof text, "RTGRAPH -- unknown NAV facility: %d record%s skipped",
                      unknown, unknown == 1 ? "" : "s");
        error_box(text);
    }
    return CMD_DONE;
}
