// The "Update route" command.
#include "planner/commands/route_update.h"

#include <cstring>

#include "navdb/navdb.h"
#include "planner/route/display.h"
#include "planner/screen/input.h"
#include "planner/screen/window.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"

int16_t route_update(int16_t, int16_t) {
    if (route_count == 0) return 0;
    route_remove_computed();
    for (int i = 0; i < route_count; ++i) {
        waypoint& w = route_wpt[i];
        bool airport = false;
        if (!wpt_is_user(w)) {
            nav_record rec;
            if (route_db_record(rec, i) != AP_FOUND) {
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
                std::memcpy(w.ref_ident, w.ident, 5);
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
    navlog_compute();
    return 0;
}
