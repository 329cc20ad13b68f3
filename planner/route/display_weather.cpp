// The weather column: the nearest reporting station of each weather product.
#include <cstring>

#include "geo/geodesy.h"
#include "navdb/navdb.h"
#include "planner/route/display.h"
#include "planner/state/route_table.h"

namespace {

// The products in the order of the column header (SA FT NO UA FD FDH SD).
constexpr uint8_t weather_products[] = {NAV_WX_SA, NAV_WX_FT,   NAV_WX_NO, NAV_WX_UA,
                                        NAV_WX_FD, NAV_WX_FDHI, NAV_WX_SD};
constexpr int PRODUCTS = sizeof weather_products;
constexpr int FIELD = 4;                // characters of a station field
constexpr int WEATHER_BOX = 300;        // hundredths of a degree around the waypoint
constexpr float NO_STATION = 99999.0f;  // nm, farther than any station

}  // namespace

void route_weather_cell(char* out, int a) {
    char station[PRODUCTS][FIELD];
    float nearest[PRODUCTS];
    for (int p = 0; p < PRODUCTS; ++p) {
        std::memcpy(station[p], "----", FIELD);
        nearest[p] = NO_STATION;
    }

    const waypoint& w = route_wpt[a];
    int32_t lat = w.lat / ID1_COORD_DIV, lon = w.lon / ID1_COORD_DIV;
    std::span<const id1_entry> id1 = ap_id1();
    for (std::size_t k = 0; k < id1.size(); ++k) {
        const id1_entry& e = id1[k];
        if (e.wx == 0 || e.lat - lat > WEATHER_BOX || lat - e.lat > WEATHER_BOX ||
            e.lon - lon > WEATHER_BOX || lon - e.lon > WEATHER_BOX)
            continue;
        nav_record rec;
        if (ap_seek_nav(int32_t(k)) != 0 || ap_next_nav(rec) != AP_NEXT_OK) continue;
        float d = gc_distance(w.lat, w.lon, rec.lat, rec.lon);
        for (int p = 0; p < PRODUCTS; ++p) {
            if (!(e.wx & weather_products[p]) || !(d < nearest[p])) continue;
            nearest[p] = d;
            // A "K" station shows without its K: "SFO ".
            if (rec.ident[0] == 'K') {
                std::memcpy(station[p], rec.ident + 1, 3);
                station[p][3] = ' ';
            } else {
                std::memcpy(station[p], rec.ident, FIELD);
            }
        }
    }

    char* o = out;
    for (int p = 0; p < PRODUCTS; ++p) {
        if (p > 0) *o++ = ' ';
        for (int c = 0; c < FIELD; ++c) *o++ = uint8_t(station[p][c]) < ' ' ? ' ' : station[p][c];
    }
    *o = '\0';
}
