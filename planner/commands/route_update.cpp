// The "Update route" command.
#include "planner/commands/route_update.h"

#include <cstring>

#include "navdb/navdb.h"
#include "planner/route/display.h"
#include "planner/route/entry.h"
#include "planner/screen/input.h"
#include "planner/screen/window.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"

namespace {

// The database record of waypoint i. A point the RNAV router put on a VOR ("*VR" and
// its number) stands for that VOR, its reference, and is refreshed from it: from the
// VOR of that identifier, not an NDB that shares it.
int database_record(nav_record& rec, int i) {
    const waypoint& w = route_wpt[i];
    if (std::memcmp(w.ident, "*VR", 3) == 0) return find_reference_vor(rec, w.ref_ident);
    return route_db_record(rec, i);
}

}  // namespace

const cmd_entry cmd_update_route = {
    .name = "update-route",
    .keys = {KEY_ALT_U, 0},
    .label = "Update route",
    .exec = route_update,
    .flags = CMD_CHANGES_ROUTE,
};

cmd_result route_update() {
    if (route_count == 0) return CMD_UNCHANGED;
    route_remove_computed();
    for (int i = 0; i < route_count; ++i) {
        waypoint& w = route_wpt[i];
        bool airport = false;
        if (!wpt_is_user(w)) {
            nav_record rec;
            if (database_record(rec, i) != AP_FOUND) {
                win_printf(win_top(), "\nOh HELL #%d ID bad!", i + 1);
                beep();
                get_key();
                continue;
            }
            std::memcpy(w.fac, rec.fac, 3);
            std::memcpy(w.name, rec.name, sizeof w.name);
            w.freq = rec.freq;
            w.lat = rec.lat;
            w.lon = rec.lon;
            airport = rec.fac[0] == 'A';
            if (airport) {
                w.altitude = elevation_altitude(rec.elev);
                w.alt_mark = 'H';
            }
            if (rec.fac[0] == 'V') {
                std::memcpy(w.ref_ident, rec.ident, 5);
                std::memcpy(w.ref_fac, w.fac, 3);
                w.radial = 0.0f;
                w.ref_dist = 0.0f;
                w.ref_var = rec.var;
                continue;
            }
        }
        route_assign_reference(i, airport ? 0 : operating_altitude);
    }
    route_recompute_legs();
    return CMD_DONE;
}
