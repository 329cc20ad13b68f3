// A database fix as a route waypoint.
#include "formats/fix_waypoint.h"

#include <cstring>

#include "geo/geodesy.h"

namespace {

constexpr uint8_t OUT_OF_SERVICE = NAV_FLAG_OTS_I | NAV_FLAG_OTS_II;

}  // namespace

uint16_t elevation_altitude(int16_t elev) {
    // A plain cast would wrap a negative elevation: -210 would become 65326.
    return elev > 0 ? uint16_t(elev) : 0;
}

waypoint wpt_of_record(const nav_record& rec, uint16_t cruise) {
    waypoint w;
    // Blanking comes first because some fields are set only for certain types; the others keep
    // their blank values.
    waypoint_blank(w);
    std::memcpy(w.name, rec.name, sizeof w.name);
    w.freq = rec.freq;
    std::memcpy(w.ident, rec.ident, 5);
    std::memcpy(w.fac, rec.fac, 3);
    w.ref_var = rec.var;
    // Either out-of-service bit is enough to deny the VOR as its own reference; its range below is
    // set regardless.
    if (rec.fac[0] == 'V' && (rec.flags & OUT_OF_SERVICE) == 0) {
        std::memcpy(w.ref_ident, rec.ident, 5);
        std::memcpy(w.ref_fac, rec.fac, 3);
    }
    if (rec.fac[0] == 'V' || rec.fac[0] == 'N') w.range = service_range(0.0, rec.fac, cruise);
    w.lat = rec.lat;
    w.lon = rec.lon;
    if (rec.fac[0] == 'A') {
        w.alt_mark = 'H';
        w.altitude = elevation_altitude(rec.elev);
    } else {
        w.altitude = cruise;
    }
    return w;
}
