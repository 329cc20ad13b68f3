// Alt-R: the RNAV reference of a point from a chosen fix.
#include "planner/commands/rnav_calculation.h"

#include <cstring>

#include "geo/rnav_reference.h"
#include "navdb/navdb.h"
#include "navdb/path.h"
#include "navdb/textform.h"
#include "planner/route/entry.h"
#include "planner/screen/input.h"
#include "planner/screen/picklist.h"
#include "planner/screen/window.h"

namespace {

constexpr int FIELD = 5;

// Reads an identifier at window row y; false when the answer was empty (or left with
// a key other than F1, which `f1` reports).
bool read_ident(int y, char text[FIELD + 1], int* length, bool* f1) {
    *f1 = false;
    std::memset(text, 0, FIELD + 1);
    const int typed = read_field(y, 7, FIELD, text);
    if (typed < 0) {
        *f1 = field_key(text) == KEY_F1;
        return false;
    }
    text[FIELD] = '\0';
    if (typed == 0 || norm_field(text, FIELD) != 0) return false;
    *length = typed;
    return true;
}

// `read_ident` at row y after `prompt`, the rows from y down cleared first; what was
// read stands again at column 7.
bool ask_ident(window* w, int y, const char* prompt, char text[FIELD + 1], int* length, bool* f1) {
    win_goto(w, 1, y);
    win_clear_eos(w);
    win_puts(w, prompt);
    if (!read_ident(y, text, length, f1)) return false;
    win_goto(w, 7, y);
    win_printf(w, "%5.5s", text);
    return true;
}

// Writes the name, type and frequency of a record at (row y, column 15).
void describe(window* w, int y, const nav_record& rec) {
    char freq[TEXT_FORM_SIZE];
    win_goto(w, 15, y);
    win_printf(w, "%20.20s %3.3s %s", rec.name, rec.fac, freq_text(freq, rec.freq));
}

// A typed coordinate: 1 read, 0 empty answer, -1 refused.
int read_coordinate(window* w, const char* label, int x, int length, bool latitude,
                    int32_t* value) {
    char text[12] = {};
    win_goto(w, x, 1);
    win_puts(w, label);
    const int typed = read_field(1, x + 5, length, text);
    if (typed <= 0) return 0;
    text[length] = '\0';
    const int bad = latitude ? parse_latitude(text, *value) : parse_longitude(text, *value);
    if (bad) {
        error_box(latitude ? "Latitude not valid" : "Longitude not valid");
        return -1;
    }
    return 1;
}

// The point asked at row 1: 1 with its position, 0 when the command ends, -1 to ask
// again.
int ask_target(window* w, int32_t* lat, int32_t* lon) {
    char text[FIELD + 1];
    int length = 0;
    bool f1 = false;
    if (!ask_ident(w, 1, "To:  ", text, &length, &f1)) {
        if (!f1) return 0;
        win_goto(w, 1, 1);
        win_clear_eol(w);
        int got = read_coordinate(w, "Lat:", 1, 8, true, lat);
        if (got <= 0) return -1;
        got = read_coordinate(w, "Lon:", 15, 9, false, lon);
        if (got <= 0) return -1;
        char lat_form[TEXT_FORM_SIZE], lon_form[TEXT_FORM_SIZE];
        win_goto(w, 1, 1);
        win_clear_eol(w);
        win_printf(w, "Position: %s %s", lat_text(lat_form, *lat), lon_text(lon_form, *lon));
        return 1;
    }
    nav_record rec{};
    if (pick_record(rec, text, length) != AP_FOUND) {
        error_box("Not found");
        return -1;
    }
    *lat = rec.lat;
    *lon = rec.lon;
    describe(w, 1, rec);
    return 1;
}

// The reference asked at row 2 until one is found: false when the command ends.
bool ask_reference(window* w, nav_record* ref) {
    for (;;) {
        char text[FIELD + 1];
        int length = 0;
        bool f1 = false;
        if (!ask_ident(w, 2, "From:  ", text, &length, &f1)) return false;
        if (pick_record(*ref, text, length) == AP_FOUND) {
            describe(w, 2, *ref);
            return true;
        }
        error_box("Fix not found!");
    }
}

}  // namespace

const cmd_entry cmd_rnav_reference = {
    .name = "rnav-reference",
    .keys = {KEY_ALT_R, 0},
    .label = "Calculate an RNAV reference",
    .exec = rnav_calculation,
    .flags = CMD_CHANGES_NOTHING,
};

cmd_result rnav_calculation() {
    window* w = win_open_titled(10, 10, 6, 60, 0, 4, "RNAV calculation");
    if (!w) return CMD_UNCHANGED;
    for (;;) {
        int32_t lat = 0, lon = 0;
        const int target = ask_target(w, &lat, &lon);
        if (target == 0) break;
        if (target < 0) continue;
        nav_record ref{};
        if (!ask_reference(w, &ref)) break;
        const rnav_reference r = rnav_reference_of(ref.lat, ref.lon, ref.var, lat, lon);
        win_goto(w, 1, 3);
        win_printf(w, "%5.1f/%5.1f true, %5.1f/%5.1f magnetic", r.true_radial, r.distance,
                   r.magnetic_radial, r.distance);
        win_puts(w, "\n(Any key to continue)");
        get_key();
    }
    win_close(w);
    return CMD_DONE;
}
