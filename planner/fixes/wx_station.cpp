// The nearest weather reporting station and the short station name.
#include "planner/fixes/wx_station.h"

#include <cstdlib>
#include <span>

#include "geo/geodesy.h"
#include "navdb/navdb.h"

int nearest_wx_station_if(nav_record& record, int32_t lat, int32_t lon, uint8_t mask,
                          const std::function<bool(const nav_record&)>& accept) {
    // Brings the position to the units of the pre-filter table, so the box test needs no record
    // read.
    const int plat = lat / ID1_COORD_DIV, plon = lon / ID1_COORD_DIV;
    double best_distance = 999999.0;
    int32_t best = -1;
    ap_positions saved = ap_save_positions();
    std::span<const id1_entry> id1 = ap_id1();
    for (std::size_t i = 0; i < id1.size(); ++i) {
        const id1_entry& e = id1[i];
        if (!(e.wx & mask)) continue;
        if (std::abs(e.lat - plat) > WX_STATION_BOX || std::abs(e.lon - plon) > WX_STATION_BOX)
            continue;
        // Candidates go into a local record, so the caller's is not used as scratch space during
        // the scan.
        nav_record r;
        if (ap_seek_nav(int32_t(i)) != 0 || ap_next_nav(r) != AP_NEXT_OK) continue;
        if (r.status == 'd' || (accept && !accept(r))) continue;
        double d = gc_course_distance(r.lat, r.lon, lat, lon).distance;
        // The starting value is larger than any distance on Earth, so the first accepted station
        // wins.
        if (d < best_distance) {
            best_distance = d;
            best = int32_t(i);
        }
    }
    int found = 0;
    // Only the index of the best station was kept, so its record is read again here; if that
    // fails, the result is 0.
    if (best >= 0 && ap_seek_nav(best) == 0 && ap_next_nav(record) == AP_NEXT_OK) found = 1;
    ap_restore_positions(saved);
    return found;
}

int nearest_wx_station(nav_record& record, int32_t lat, int32_t lon, uint8_t mask) {
    // A null function tests as false, which skips the accept check.
    return nearest_wx_station_if(record, lat, lon, mask, nullptr);
}

char* wx_station_name(char dest[5], const char ident[5]) {
    if (ident[0] == 'K') {
        dest[0] = ident[1];
        dest[1] = ident[2];
        dest[2] = ident[3];
        dest[3] = ' ';
    } else {
        for (int i = 0; i < 4; ++i) dest[i] = ident[i];
    }
    dest[4] = '\0';
    return dest;
}
