// F5: RNAV waypoints on every long leg; "Display RNAV parameter".
#include <cstring>

#include "formats/config.h"
#include "planner/commands/routing_commands.h"
#include "planner/routing/rnav_route.h"
#include "planner/screen/input.h"
#include "planner/screen/message.h"
#include "planner/screen/status.h"
#include "planner/screen/window.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"

// Binds the two RNAV commands to their handlers. The calculation first strips the computed points,
// loads the eligible VORs into a table sized by `vor_table_size`, shrinks that table to what was
// loaded and walks the legs with it. The table lives only for one run, and errors are held back
// until the legs have been measured again. The parameter display only reads `rnav_params` and
// leaves the route alone.
const cmd_entry cmd_rnav_routing = {
    .name = "rnav-routing",
    .keys = {KEY_F5, 0},
    .label = "RNAV waypoint calculation",
    .exec = rnav_waypoints,
    .flags = CMD_CHANGES_ROUTE,
};
const cmd_entry cmd_rnav_parameters = {
    .name = "rnav-parameters",
    .keys = {0, 0},
    .label = "Display RNAV parameter",
    .exec = rnav_param_list,
    .flags = CMD_CHANGES_NOTHING,
};

cmd_result rnav_waypoints() {
    route_remove_computed();
    if (route_count == 0) return CMD_UNCHANGED;
    int16_t loaded = RNAV_NO_TABLE;
    int16_t walked = RNAV_OK;
    {
        rnav_table t;
        // A zero or negative setting becomes capacity 0, so the unsigned size below cannot wrap to
        // a huge request.
        t.capacity = vor_table_size > 0 ? vor_table_size : 0;
        t.vors = static_cast<rnav_vor*>(mem_alloc(uint32_t(t.capacity) * sizeof(rnav_vor)));
        window* w = routing_status_open("Loading eligible navaids...");
        loaded = rnav_load(t, route_table);
        if (w) win_close(w);
        if (loaded == RNAV_OK) {
            // The table keeps only what was loaded for the walk.
            auto* kept = static_cast<rnav_vor*>(mem_alloc(uint32_t(t.count) * sizeof(rnav_vor)));
            // With no navaid loaded there is nothing to copy, and memcpy must not see whatever a
            // request for 0 bytes returned.
            if (t.count > 0) std::memcpy(kept, t.vors, uint32_t(t.count) * sizeof(rnav_vor));
            mem_free(t.vors);
            t.vors = kept;
            t.capacity = t.count;
            status_navaids(static_cast<int16_t>(t.count));
            // The legs are measured afresh, so that every placement starts from the
            // great circle between the entries.
            route_recompute_legs();
            walked = rnav_walk_legs(t, flight_params, config, nullptr);
        }
        mem_free(t.vors);
    }
    // Needed even when the load failed, because removing the computed points at the top already
    // changed which points the legs join.
    route_recompute_legs();
    // `walked` stays RNAV_OK when the load fails, so a failed load is not also reported as a full
    // route.
    if (loaded == RNAV_NO_TABLE) error_box_later(RNAV_NO_TABLE_MESSAGE);
    if (loaded == RNAV_TABLE_FULL) error_box_later(RNAV_TABLE_FULL_MESSAGE);
    if (walked == RNAV_ROUTE_FULL) error_box_later(ROUTE_FULL_MESSAGE);
    status_navaids(0);
    return CMD_DONE;
}

cmd_result rnav_param_list() {
    window* w = win_open_titled(5, 4, 16, 50, 0, 5, "RNAV waypoint selection parameters");
    if (!w) return CMD_UNCHANGED;
    win_goto(w, 1, 1);
    win_puts(w, "   max max min max no use use enf  wp");
    win_puts(w, "\n   2vr leg leg rho t  cls far  H  goal");
    // The newline leads each row instead of ending it, so the cursor stays on the last row
    // printed.
    for (int k = 0; k < RNAV_PARAM_ROWS; ++k) {
        const rnav_param_row& r = rnav_params[k];
        win_printf(w, "\n%2d %3.0f %3.0f %3.0f %3.0f %2d  %2d  %2d %2d %4.0f", k, r.max_2vr,
                   r.max_leg, r.min_leg, r.max_rho, r.no_t, r.use_cls, r.use_far, r.enf_h,
                   r.wp_goal);
    }
    get_key();
    win_close(w);
    return CMD_DONE;
}
