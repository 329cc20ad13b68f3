// The shell's toggles.
#include "planner/commands/toggles.h"

#include "formats/config.h"
#include "planner/route/display.h"
#include "planner/state/route_table.h"

int16_t toggle_verbose(int16_t, int16_t) {
    verbose_display = verbose_display ? 0 : 1;
    route_redraw(0);
    return 0;
}

int16_t toggle_slant_range(int16_t, int16_t) {
    slant_range_corr = slant_range_corr == 0 ? 1 : 0;
    return 0;
}

int16_t toggle_inserted(int16_t, int16_t) {
    if (route_cursor >= 0 && route_cursor < route_count)
        route_side[route_cursor].flags ^= SIDE_INSERTED;
    return 0;
}
