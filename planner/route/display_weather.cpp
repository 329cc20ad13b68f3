// The weather column: the nearest reporting station of each weather product, each
// station with a METAR of the last weather round shown in its flight category's colour.
#include <cstring>
#include <string>

#include "geo/geodesy.h"
#include "navdb/navdb.h"
#include "planner/flight/flight_category.h"
#include "planner/flight/weather_fetch.h"
#include "planner/route/display.h"
#include "planner/screen/window.h"
#include "planner/state/route_table.h"

namespace {

// The products in the order of the column header (SA FT NO UA FD FDH SD).
constexpr uint8_t weather_products[] = {NAV_WX_SA, NAV_WX_FT,   NAV_WX_NO, NAV_WX_UA,
                                        NAV_WX_FD, NAV_WX_FDHI, NAV_WX_SD};
constexpr int PRODUCTS = sizeof weather_products;
constexpr int FIELD = 4;                // characters of a station field
constexpr int WEATHER_BOX = 300;        // hundredths of a degree around the waypoint
constexpr float NO_STATION = 99999.0f;  // nm, farther than any station

// The identifier of the nearest station of each product, "" where there is none.
struct cell_stations {
    char ident[PRODUCTS][FIELD + 2];
};

cell_stations nearest_stations(int a) {
    cell_stations s{};
    float nearest[PRODUCTS];
    for (int p = 0; p < PRODUCTS; ++p) nearest[p] = NO_STATION;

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
            std::memcpy(s.ident[p], rec.ident, 5);
            s.ident[p][5] = '\0';
        }
    }
    return s;
}

// The category of a station in the last weather round.
wx_category station_category(const char* ident) {
    std::string id(ident);
    while (!id.empty() && (id.back() == ' ' || id.back() == '\0')) id.pop_back();
    if (id.empty()) return WX_CAT_NONE;
    const wx_report* r = wx_report_of(route_weather_reports.metars, id);
    return r ? metar_category(r->text) : WX_CAT_NONE;
}

}  // namespace

void route_weather_cell(char* out, int a) {
    cell_stations s = nearest_stations(a);
    char* o = out;
    for (int p = 0; p < PRODUCTS; ++p) {
        if (p > 0) *o++ = ' ';
        char field[FIELD];
        const char* ident = s.ident[p];
        if (ident[0] == '\0') {
            std::memcpy(field, "----", FIELD);
        } else if (ident[0] == 'K') {
            // A "K" station shows without its K: "SFO ".
            std::memcpy(field, ident + 1, 3);
            field[3] = ' ';
        } else {
            std::memcpy(field, ident, FIELD);
        }
        for (int c = 0; c < FIELD; ++c) *o++ = uint8_t(field[c]) < ' ' ? ' ' : field[c];
    }
    *o = '\0';
}

void route_weather_colour(int a, int x, int y) {
    if (mono_display || route_weather_reports.metars.empty()) return;
    cell_stations s = nearest_stations(a);
    for (int p = 0; p < PRODUCTS; ++p) {
        wx_category cat = station_category(s.ident[p]);
        if (cat == WX_CAT_NONE) continue;
        const int at = x + p * (FIELD + 1);
        for (int c = 0; c < FIELD; ++c) {
            uint16_t cell = win_get_cell(route_window, at + c, y);
            win_put_cell(route_window, at + c, y, uint8_t(cell & 0xFF), wx_category_attr(cat));
        }
    }
}
