// F4 and F8: the VOR router on the leg from the current entry to the next.
#include <cstring>

#include "formats/config.h"
#include "planner/commands/routing_commands.h"
#include "planner/route/airway_edit.h"
#include "planner/route/display.h"
#include "planner/routing/vor_route.h"
#include "planner/screen/input.h"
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

// The calculation on the current leg; returns the fixes inserted.
int16_t route_current_leg() {
    if (route_cursor >= 0 && route_cursor < route_count &&
        wpt_is_computed(route_wpt[route_cursor])) {
        beep();
        return 0;
    }
    route_remove_computed();
    if (route_count == 0) return 0;
    if (route_cursor < 0 || route_cursor + 1 >= route_count) {
        // The last entry starts no leg.
        beep();
        navlog_compute();
        return 0;
    }
    const uint32_t start_ticks = clock_ticks();

    int16_t loaded = VOR_TABLE_FULL;
    vor_route_state s;
    int32_t inserted = 0;
    int16_t built = VOR_OK;
    int16_t searched = VOR_NO_PATH;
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
            loaded = vor_route_load(s, route_cursor, operating_altitude);
        }
        if (loaded == VOR_OK) {
            status_navaids(static_cast<int16_t>(s.count));
            searched = vor_route_search(s);
            if (searched == VOR_OK) {
                status_window w{routing_status_open("Successful--constructing route...")};
                built = vor_route_construct(s, &inserted);
            }
        }
    }
    route_recompute_legs();
    navlog_compute();
    if (loaded != VOR_OK) error_box(VOR_LOAD_FULL_MESSAGE);
    if (built == VOR_ROUTE_FULL) error_box(ROUTE_FULL_MESSAGE);
    if (loaded == VOR_OK && inserted > 0 && s.refused_fix) error_box(VOR_SEARCH_FULL_MESSAGE);
    if (loaded == VOR_OK && searched == VOR_NO_PATH && s.refused_fix)
        error_box(VOR_SEARCH_FULL_NO_PATH_MESSAGE);
    if (autoroute_perf_display) show_time(start_ticks);
    status_navaids(0);
    if (auto_strip_airways) awy_strip_redundant();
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

int16_t vor_routing_command(int16_t, int16_t) {
    return route_current_leg();
}

int16_t vor_no_maa(int16_t, int16_t) {
    // Put back however the calculation ends.
    struct restore {
        uint8_t saved = autoroute_use_maa;
        ~restore() { autoroute_use_maa = saved; }
    } keep;
    autoroute_use_maa = 0;
    return route_current_leg();
}
