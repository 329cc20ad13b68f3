// The three point dialogs of route entry: F2 latitude/longitude, F3 radial and
// distance from a VOR, F4 the intersection of two VOR radials.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "geo/geodesy.h"
#include "navdb/navdb.h"
#include "navdb/path.h"
#include "navdb/textform.h"
#include "planner/route/entry.h"
#include "planner/screen/input.h"
#include "planner/screen/picklist.h"
#include "planner/screen/window.h"
#include "planner/state/route_table.h"

namespace {

constexpr int FIELD_CANCELLED = -1;

// A dialog window at (10, 10), 6 rows of 50.
window* open_dialog(const char* title) {
    return win_open_titled(10, 10, 6, 50, 0, 4, title);
}

// Reads a dialog field into `text` (length + 1 bytes), NUL-terminated at the count
// typed. Esc gives FIELD_CANCELLED; other keys that leave a field are refused.
int dialog_field(int y, int x, int length, char* text) {
    for (;;) {
        int n = read_field(y, x, length, text);
        if (n >= 0) {
            text[n] = '\0';
            return n;
        }
        if (field_key(text) == KEY_ESC) {
            text[0] = '\0';
            return FIELD_CANCELLED;
        }
        beep();
    }
}

// Asks for a fix at row y and chooses its record. 1 with the record, 0 when nothing
// (or Esc) was typed, -1 when no record was found (after the message).
int ask_fix(window* w, int y, nav_record& rec) {
    win_puts_at(w, 1, y, "Enter fix: ");
    char text[IDENT_LEN + 1];
    if (dialog_field(y, 12, IDENT_LEN, text) <= 0) return 0;
    if (norm_field(text, IDENT_LEN) != 0) return 0;  // blanks only
    text[IDENT_LEN] = '\0';
    win_write_at(w, 12, y, IDENT_LEN, text);
    int length = 0;
    while (length < int(IDENT_LEN) && text[length] != ' ') ++length;
    if (pick_record(rec, text, length) != AP_FOUND) {
        error_box("Record not found");
        return -1;
    }
    return 1;
}

// Asks "Bearing " (magnetic) at row y for the VOR `vor`: 1 with the typed bearing and
// its true radial, written back as "... including variance, ... true"; 0 when nothing
// was typed. A text that is no number, or no bearing from 0 to 360, is refused with a beep:
// the point would still fall on a radial, but under a name no chart shows.
int ask_bearing(window* w, int y, const nav_record& vor, double& bearing, double& radial) {
    for (;;) {
        win_puts_at(w, 1, y, "Bearing ");
        char text[8];
        if (dialog_field(y, 10, 6, text) <= 0) return 0;
        if (std::sscanf(text, "%lf", &bearing) == 1 && bearing >= 0.0 && bearing <= 360.0) break;
        beep();
    }
    radial = entry_true_radial(bearing, vor.var);
    char shown[64];
    std::snprintf(shown, sizeof shown, "%5.1f including variance, %.1f true", bearing, radial);
    win_puts_at(w, 10, y, shown);
    return 1;
}

// Asks "Distance " (nm) at row 3: 1 with a distance of 0 or more, 0 when nothing was typed.
int ask_distance(window* w, double& distance) {
    for (;;) {
        win_puts_at(w, 1, 3, "Distance ");
        char text[8];
        if (dialog_field(3, 10, 6, text) <= 0) return 0;
        if (std::sscanf(text, "%lf", &distance) == 1 && std::isfinite(distance) && distance >= 0)
            break;
        beep();
    }
    char shown[32];
    std::snprintf(shown, sizeof shown, "%5.1f ", distance);
    win_puts_at(w, 10, 3, shown);
    return 1;
}

}  // namespace

int16_t enter_lat_lon(int a) {
    window* w = open_dialog("Enter lat/lon");
    if (!w) return 0;
    char text[14];
    char shown[TEXT_FORM_SIZE];
    int32_t lat, lon;
    for (;;) {
        win_puts_at(w, 1, 1, "Latitude: ");
        if (dialog_field(1, 20, 13, text) < 1) {
            win_close(w);
            return 0;
        }
        if (parse_latitude(text, lat) == 0) break;
        error_box(ILLEGAL_LATITUDE_SPECIFIED);
    }
    win_puts_at(w, 20, 1, lat_text(shown, lat));
    for (;;) {
        win_puts_at(w, 1, 2, "Longtitude: ");
        dialog_field(2, 20, 13, text);
        if (parse_longitude(text, lon) == 0) break;
        error_box(ILLEGAL_LONGITUDE_SPECIFIED);
    }
    win_puts_at(w, 20, 2, lon_text(shown, lon));
    int16_t failed = insert_lat_lon(a, lat, lon);
    win_close(w);
    return failed ? 0 : 1;
}

int16_t ask_rnav_parameters(rnav_parameters& out) {
    window* w = open_dialog("Enter RNAV parameters");
    if (!w) return 1;
    // The caller's current record is put back also when the dialog is cancelled.
    const ap_positions saved = ap_save_positions();
    int16_t result = 1;
    int found;
    while ((found = ask_fix(w, 1, out.vor)) < 0) {
    }
    double bearing;
    if (found > 0) {
        win_write_at(w, 20, 1, 20, out.vor.name);
        if (ask_bearing(w, 2, out.vor, bearing, out.true_radial) && ask_distance(w, out.distance)) {
            geo_point at = gc_project(out.vor.lat, out.vor.lon, out.true_radial, out.distance);
            out.lat = at.lat;
            out.lon = at.lon;
            result = 0;
        }
    }
    ap_restore_positions(saved);
    win_close(w);
    return result;
}

int16_t enter_rnav_point(int a) {
    rnav_parameters p;
    if (ask_rnav_parameters(p) != 0) return 0;
    if (insert_rnav_point(a, p) != 0) return 0;
    field_set(route_wpt[a + 1].name, "Unnamed RNAV");
    return 1;
}

int16_t enter_two_radials(int a) {
    window* w = open_dialog("Enter two radials");
    if (!w) return 0;
    nav_record vor1, vor2;
    double bearing1, bearing2, true1, true2;
    for (;;) {
        int found = ask_fix(w, 1, vor1);
        if (found == 0) break;
        if (found < 0) {
            win_clear(w);
            continue;
        }
        char name[24];
        std::snprintf(name, sizeof name, "%20.20s", vor1.name);
        win_puts_at(w, 20, 1, name);
        if (!ask_bearing(w, 2, vor1, bearing1, true1)) break;
        found = ask_fix(w, 3, vor2);
        if (found == 0) break;
        if (found < 0) {
            win_clear(w);
            continue;
        }
        std::snprintf(name, sizeof name, "%20.20s", vor2.name);
        win_puts_at(w, 20, 3, name);
        if (!ask_bearing(w, 4, vor2, bearing2, true2)) break;

        if (entry_open_slot(a) != 0) break;
        waypoint& p = route_wpt[a + 1];
        std::memcpy(p.ident, "-RN2 ", 5);
        std::memcpy(p.fac, "UW", 2);
        // "%5.5sR%03.0f %5.5sR%03.0f" is 19 characters and its NUL for bearings below
        // 999.5; longer texts are cut to the field.
        char text[64];
        std::snprintf(text, sizeof text, "%5.5sR%03.0f %5.5sR%03.0f", vor1.ident, bearing1,
                      vor2.ident, bearing2);
        std::memcpy(p.name, text, std::min(sizeof p.name, std::strlen(text) + 1));
        geo_point at = radial_intersection(vor1.lat, vor1.lon, true1, vor2.lat, vor2.lon, true2);
        p.lat = at.lat;
        p.lon = at.lon;
        route_set_model_variation(p);
        route_finish_waypoint(a + 1);
        win_close(w);
        return 1;
    }
    win_close(w);
    return 0;
}
