// Airway expansion and strips of the route shown to the pilot.
#include "planner/route/airway_edit.h"

#include "planner/route/display.h"
#include "planner/routing/airway.h"
#include "planner/screen/input.h"
#include "planner/screen/message.h"
#include "planner/state/route_table.h"

int16_t awy_expand_command(int16_t, int16_t) {
    if (route_cursor >= 0 && route_cursor < route_count &&
        wpt_is_computed(route_wpt[route_cursor])) {
        beep();
        return 0;
    }
    route_remove_computed();
    int16_t code = AWY_EXPANDED;
    if (route_cursor >= 0 && route_cursor + 1 < route_count) code = awy_expand(route_cursor);
    route_recompute_legs();
    navlog_compute();
    // Shown over the recomputed route, so that the pilot sees what became of the leg.
    if (code != AWY_EXPANDED) error_box(awy_expand_message(code));
    return 0;
}

int16_t awy_strip_inserted(int16_t, int16_t) {
    awy_strip_inserted_points();
    navlog_compute();
    return 0;
}

int16_t awy_strip_redundant(int16_t, int16_t) {
    awy_strip_redundant_points();
    navlog_compute();
    return 0;
}
