// F9: the maintenance window with route entry's readers and dialog.
#include "planner/route/entry_maint.h"

#include "planner/dbmaint/fixmaint.h"
#include "planner/route/entry.h"

namespace {

// The RNAV parameters dialog as field 8 takes it: the point and its fix's variation.
int ask_bearing_distance(int32_t& lat, int32_t& lon, int8_t& var) {
    rnav_parameters p;
    if (ask_rnav_parameters(p) != 0) return 1;
    lat = p.lat;
    lon = p.lon;
    var = p.vor.var;
    return 0;
}

}  // namespace

int16_t fix_maintenance(int16_t, int16_t) {
    return fix_maintenance_run({parse_latitude, parse_longitude, ask_bearing_distance});
}
