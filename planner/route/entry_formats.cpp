// The typed point formats of route entry (DDMM/DDDMM and VVVBBBDDD) and the latitude
// and longitude texts of the F2 dialog.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "geo/geodesy.h"
#include "navdb/navdb.h"
#include "navdb/path.h"
#include "planner/route/entry.h"
#include "planner/screen/message.h"
#include "planner/state/route_table.h"

namespace {

int digits_value(const char* text, int count) {
    int v = 0;
    for (int i = 0; i < count; ++i) v = v * 10 + (text[i] - '0');
    return v;
}

}  // namespace

int find_reference_vor(nav_record& vor, const char ident[IDENT_LEN]) {
    const int found = ap_find(vor, ident);
    if (found != AP_FOUND || vor.fac[0] == 'V') return found;
    nav_record rec;
    for (int32_t recno : ap_find_all(ident)) {
        if (ap_read_recno(rec, recno) == 0 && rec.status != 'd' && rec.fac[0] == 'V') {
            vor = rec;
            return AP_FOUND;
        }
    }
    return ap_find(vor, ident);
}

double entry_true_radial(double bearing, int8_t variation) {
    double course = std::fmod(bearing - variation, 360.0);
    return course < 0 ? course + 360.0 : course;
}

int all_digits(const char* text, int count) {
    for (int i = 0; i < count; ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return 0;
    return 1;
}

int16_t entry_open_slot(int a) {
    if (route_open_slot(a) == 0) return 0;
    error_box(ROUTE_FULL_MESSAGE);
    return 1;
}

int16_t entry_insert_fix(const nav_record& rec, int a, int16_t rec_ptr) {
    if (route_count >= ROUTE_CAPACITY) {
        error_box(ROUTE_FULL_MESSAGE);
        return 1;
    }
    return route_insert_fix(rec, a, rec_ptr);
}

int16_t insert_lat_lon(int a, int32_t lat, int32_t lon) {
    if (entry_open_slot(a) != 0) return 1;
    waypoint& w = route_wpt[a + 1];
    std::memcpy(w.ident, "-LTLN", 5);
    std::memcpy(w.fac, "UW ", 3);
    field_set(w.name, "Specified lat/lon");
    w.lat = lat;
    w.lon = lon;
    route_set_model_variation(w);
    return route_finish_waypoint(a + 1);
}

int16_t insert_rnav_point(int a, const rnav_parameters& p) {
    if (entry_open_slot(a) != 0) return 1;
    waypoint& w = route_wpt[a + 1];
    std::memcpy(w.ident, "-RNAV", 5);
    std::memcpy(w.fac, "RU ", 3);
    w.freq = p.vor.freq;
    w.lat = p.lat;
    w.lon = p.lon;
    std::memcpy(w.ref_ident, p.vor.ident, 5);
    std::memcpy(w.ref_fac, p.vor.fac, 3);
    w.ref_var = p.vor.var;
    w.radial = static_cast<float>(p.true_radial);
    w.ref_dist = static_cast<float>(p.distance);
    return route_finish_waypoint(a + 1);
}

// "3712/12225": 37 deg 12 min north, 122 deg 25 min west.
int16_t parse_typed_lat_lon(int a, const char* text) {
    if (text[4] != '/' || !all_digits(text, 4) || !all_digits(text + 5, 5)) return 0;
    int lat_deg = digits_value(text, 2), lat_min = digits_value(text + 2, 2);
    int lon_deg = digits_value(text + 5, 3), lon_min = digits_value(text + 8, 2);
    // Minutes past 59 or a point beyond the pole or the date line is no position.
    if (lat_min > 59 || lon_min > 59) return 0;
    int32_t lat = lat_deg * COORD_PER_DEGREE + lat_min * 60000;
    int32_t lon = lon_deg * COORD_PER_DEGREE + lon_min * 60000;
    if (lat > 90 * COORD_PER_DEGREE || lon > 180 * COORD_PER_DEGREE) return 0;
    return insert_lat_lon(a, lat, lon) == 0;
}

// "SFO090025": 25 nm from VOR SFO on its 090 radial (magnetic).
int16_t parse_typed_rnav(int a, const char* text) {
    char ident[IDENT_LEN] = {text[0], text[1], text[2], ' ', ' '};
    nav_record vor;
    char message[48];
    if (find_reference_vor(vor, ident) != AP_FOUND) {
        std::snprintf(message, sizeof message, "Fix %3.3s not found.", text);
        entry_error(message);
        return 0;
    }
    if (!all_digits(text + 3, 3)) {
        std::snprintf(message, sizeof message, "Entry %9.9s has non-numeric bearing", text);
        entry_error(message);
        return 0;
    }
    if (!all_digits(text + 6, 3)) {
        std::snprintf(message, sizeof message, "Entry %9.9s has non-numeric offset", text);
        entry_error(message);
        return 0;
    }
    // A bearing is 000 to 360 (the north radial is named 360 as well as 000): 400 or 361
    // is a typing error, not a radial of 040 or 001.
    if (digits_value(text + 3, 3) > 360) {
        std::snprintf(message, sizeof message, "Entry %9.9s has bearing beyond 360", text);
        entry_error(message);
        return 0;
    }
    rnav_parameters p;
    p.vor = vor;
    p.true_radial = entry_true_radial(digits_value(text + 3, 3), vor.var);
    p.distance = digits_value(text + 6, 3);
    geo_point at = gc_project(vor.lat, vor.lon, p.true_radial, p.distance);
    p.lat = at.lat;
    p.lon = at.lon;
    if (insert_rnav_point(a, p) != 0) return 0;
    // The name is the entry text as typed, padded to 10 and terminated; the rest of
    // the field stays blank.
    waypoint& w = route_wpt[a + 1];
    std::memcpy(w.name, text, ENTRY_TEXT_LEN);
    w.name[ENTRY_TEXT_LEN] = '\0';
    return 1;
}
