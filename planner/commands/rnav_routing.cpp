// F5: RNAV waypoints on every long leg; "Display RNAV parameter".
#include <cstring>

#include "formats/config.h"
#include "planner/commands/routing_commands.h"
#include "planner/route/display.h"
#include "planner/routing/rnav_route.h"
#include "planner/screen/input.h"
#include "planner/screen/status.h"
#include "planner/screen/window.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"

int16_t rnav_waypoints(int16_t, int16_t) {
    route_remove_computed();
    if (route_count == 0) return 0;
    int16_t loaded = RNAV_NO_TABLE;
    int16_t walked = RNAV_OK;
    {
        rnav_table t;
        t.capacity = vor_table_size > 0 ? vor_table_size : 0;
        t.vors = static_cast<rnav_vor*>(mem_alloc(uint32_t(t.capacity) * sizeof(rnav_vor)));
        window* w = routing_status_open("Loading eligible navaids...");
        loaded = rnav_load(t);
        if (w) win_close(w);
        if (loaded == RNAV_OK) {
            // The table keeps only what was loaded for the walk.
            auto* kept = static_cast<rnav_vor*>(mem_alloc(uint32_t(t.count) * sizeof(rnav_vor)));
            if (t.count > 0) std::memcpy(kept, t.vors, uint32_t(t.count) * sizeof(rnav_vor));
            mem_free(t.vors);
            t.vors = kept;
            t.capacity = t.count;
            status_navaids(static_cast<int16_t>(t.count));
            // The legs are measured afresh, so that every placement starts from the
            // great circle between the entries.
            route_recompute_legs();
            walked = rnav_walk_legs(t, operating_altitude, nullptr);
        }
        mem_free(t.vors);
    }
    route_recompute_legs();
    navlog_compute();
    if (loaded == RNAV_NO_TABLE) error_box(RNAV_NO_TABLE_MESSAGE);
    if (loaded == RNAV_TABLE_FULL) error_box(RNAV_TABLE_FULL_MESSAGE);
    if (walked == RNAV_ROUTE_FULL) error_box(ROUTE_FULL_MESSAGE);
    status_navaids(0);
    return 0;
}

int16_t rnav_param_list(int16_t, int16_t) {
    window* w = win_open_titled(5, 4, 16, 50, 0, 5, "RNAV waypoint selection parameters");
    if (!w) return 0;
    win_goto(w, 1, 1);
    win_puts(w, "   max max min max no use use enf  wp");
    win_puts(w, "\n   2vr leg leg rho t  cls far  H  goal");
    for (int k = 0; k < RNAV_PARAM_ROWS; ++k) {
        const rnav_param_row& r = rnav_params[k];
        win_printf(w, "\n%2d %3.0f %3.0f %3.0f %3.0f %2d  %2d  %2d %2d %4.0f", k, r.max_2vr,
                   r.max_leg, r.min_leg, r.max_rho, r.no_t, r.use_cls, r.use_far, r.enf_h,
                   r.wp_goal);
    }
    get_key();
    win_close(w);
    return 0;
}
