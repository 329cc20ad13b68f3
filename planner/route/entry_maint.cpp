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

void entry_fix_maintenance() {
    fix_maintenance_run({parse_latitude, parse_longitude, ask_bearing_distance});
}
