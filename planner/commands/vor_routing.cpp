// F4 and F8: the VOR router on the leg from the current entry to the next.
#include <cstdio>
#include <cstring>
#include <string>

#include "formats/config.h"
#include "planner/commands/routing_commands.h"
#include "planner/routing/airway.h"
#include "planner/routing/vor_route.h"
#include "planner/screen/input.h"
#include "planner/screen/message.h"
#include "planner/screen/status.h"
#include "planner/screen/window.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"
#include "platform/clock.h"
#include "platform/memory.h"
#include "platform/terminal/terminal.h"

namespace {

// Ticks of the PC clock per second.
constexpr double TICKS_PER_SECOND = 18.2;

void show_vertex_count(int16_t count) {
    status_navaids(count);
}

// The two tables of one calculation, freed on every way out.
struct vor_tables {
    int16_t* map = nullptr;
    vor_vertex* vertices = nullptr;
    ~vor_tables() {
        mem_free(vertices);
        mem_free(map);
    }
};

// The window closed on every way out.
struct status_window {
    window* w;
    ~status_window() {
        if (w) win_close(w);
    }
};

// "Time = ... seconds" until a key.
void show_time(uint32_t start) {
    window* w = win_open(5, 5, 5, 40, 0, 5);
    if (!w) return;
    win_show(w);
    win_goto(w, 1, 1);
    win_printf(w, "Time = %.3f seconds", (clock_ticks() - start) / TICKS_PER_SECOND);
    get_key();
    win_close(w);
}

// What F4 and F8 say when no chain was found at the altitude, and why where the
// router knows; made while the route still has no computed points, so that the leg's
// ends are where the search found them.
std::string no_path_text(const vor_route_state& s) {
    char text[96];
    const int a = s.start;
    switch (s.why) {
        case VOR_WHY_START:
        case VOR_WHY_END: {
            const waypoint& w = route_wpt[s.why == VOR_WHY_START ? a : a + 1];
            int n = 5;
            while (n > 0 && w.ident[n - 1] == ' ') --n;
            std::snprintf(text, sizeof text, "%s %u ft: %.*s has no way %s", VOR_NO_PATH_MESSAGE,
                          unsigned(s.altitude), n, w.ident, s.why == VOR_WHY_START ? "out" : "in");
            break;
        }
        case VOR_WHY_TABLE:
            std::snprintf(text, sizeof text, "%s %u ft: %s", VOR_NO_PATH_MESSAGE,
                          unsigned(s.altitude), VOR_SEARCH_FULL_NO_PATH_MESSAGE);
            break;
        case VOR_WHY_MEA:
        case VOR_WHY_MAA:
            std::snprintf(text, sizeof text, "%s %u ft: airway %s", VOR_NO_PATH_MESSAGE,
                          unsigned(s.altitude),
                          s.why == VOR_WHY_MEA ? "MEAs are higher" : "MAAs are lower");
            break;
        default:
            std::snprintf(text, sizeof text, "%s %u ft", VOR_NO_PATH_MESSAGE, unsigned(s.altitude));
            break;
    }
    return text;
}

// The calculation on the current leg with `settings`; returns the fixes inserted.
int16_t route_current_leg(const config_block& settings) {
    route_remove_computed();
    if (route_count == 0) return 0;
    if (route_cursor < 0 || route_cursor + 1 >= route_count) {
        // The last entry starts no leg.
        beep();
        return 0;
    }
    const uint32_t start_ticks = clock_ticks();

    int16_t loaded = VOR_TABLE_FULL;
    vor_route_state s;
    int32_t inserted = 0;
    int16_t built = VOR_OK;
    int16_t searched = VOR_NO_PATH;
    std::string no_path;
    {
        vor_tables tables;
        tables.map = static_cast<int16_t*>(mem_alloc(AWY_PTS_ENTRIES * sizeof(int16_t)));
        const int32_t capacity = vor_route_capacity(far_free_bytes());
        tables.vertices = static_cast<vor_vertex*>(
            mem_alloc(static_cast<uint32_t>(capacity * sizeof(vor_vertex))));
        s.tables = {tables.vertices, capacity, tables.map};
        s.hooks.vertex_added = show_vertex_count;
        {
            status_window w{routing_status_open("Loading eligible vertex table...")};
            loaded = vor_route_load(s, {route_table, flight_params, settings}, route_cursor);
        }
        if (loaded == VOR_OK) {
            status_navaids(static_cast<int16_t>(s.count));
            searched = vor_route_search(s);
            if (searched == VOR_NO_PATH) no_path = no_path_text(s);
            if (searched == VOR_OK) {
                status_window w{routing_status_open("Successful--constructing route...")};
                built = vor_route_construct(s, &inserted);
            }
        }
    }
    route_recompute_legs();
    if (loaded != VOR_OK) error_box_later(VOR_LOAD_FULL_MESSAGE);
    if (built == VOR_ROUTE_FULL) error_box_later(ROUTE_FULL_MESSAGE);
    if (loaded == VOR_OK && inserted > 0 && s.refused_fix) error_box_later(VOR_SEARCH_FULL_MESSAGE);
    if (!no_path.empty()) error_box_later(no_path.c_str());
    if (autoroute_perf_display) show_time(start_ticks);
    status_navaids(0);
    if (auto_strip_airways) awy_strip_redundant_points();
    return static_cast<int16_t>(inserted);
}

}  // namespace

window* routing_status_open(const char* text) {
    // Without memory for the window the step runs without it: a null handle would
    // mean the top window to every call below.
    window* w = win_open(1, 23, 3, 80, 0, 5);
    if (!w) return nullptr;
    win_show(w);
    win_goto(w, 1, 1);
    win_puts(w, text);
    term_flush();
    return w;
}

const cmd_entry cmd_vor_routing = {
    .name = "vor-routing",
    .keys = {KEY_F4, 0},
    .label = "VOR routing calculation",
    .exec = vor_routing_command,
    .flags = CMD_CHANGES_ROUTE | CMD_ON_REAL_POINT,
};
const cmd_entry cmd_vor_routing_no_maa = {
    .name = "vor-routing-no-maa",
    .keys = {KEY_F8, 0},
    .label = "VOR routing/no MAA",
    .exec = vor_no_maa,
    .flags = CMD_CHANGES_ROUTE | CMD_ON_REAL_POINT,
};

// The computed points are gone whatever the leg gave: the log is always made again.
cmd_result vor_routing_command() {
    route_current_leg(config);
    return CMD_DONE;
}

cmd_result vor_no_maa() {
    // The calculation runs on a copy: the setting itself never changes.
    config_block no_maa = config;
    no_maa.autoroute_use_maa = 0;
    route_current_leg(no_maa);
    return CMD_DONE;
}
