// The two station-list screens: for a typed identifier, and for the selected waypoint.
#include "planner/commands/closest_wx.h"

#include <cstdio>

#include "navdb/navdb.h"
#include "navdb/path.h"
#include "navdb/textform.h"
#include "planner/fixes/wx_station.h"
#include "planner/route/display.h"
#include "planner/screen/input.h"
#include "planner/screen/picklist.h"
#include "planner/screen/window.h"
#include "planner/state/route_table.h"

namespace {

constexpr char WX_TITLE[] = "Closest weather reporting";

// `mask` selects the product in the station search; `label` is a whole printf format, whose single
// %s takes the station's name.
struct product {
    uint8_t mask;
    const char* label;
};
// The order of the lists: SA, FT, NO, UA, FD.
constexpr product products[] = {
    {WX_MASK_SA, "\nSA:  %s"}, {WX_MASK_FT, "\nFT:  %s"}, {WX_MASK_NO, "\nNO:  %s"},
    {WX_MASK_UA, "\nUA:  %s"}, {WX_MASK_FD, "\nFD:  %s"},
};

window* open_wx_window() {
    window* w = win_open_titled(10, 10, 10, 60, 0, 4, WX_TITLE);
    return w;
}

// One label line per product that has a station near the position.
void write_station_lines(window* w, int32_t lat, int32_t lon) {
    for (const product& p : products) {
        nav_record station;
        // A product without a station gets no line at all, so the list may be shorter than the
        // table or even empty.
        if (!nearest_wx_station(station, lat, lon, p.mask)) continue;
        char name[5];
        win_printf(w, p.label, wx_station_name(name, station.ident));
    }
}

}  // namespace

const cmd_entry cmd_closest_wx = {
    .name = "closest-wx",
    .keys = {0, 0},
    .label = "Closest wx reports",
    .exec = closest_wx_command,
    .flags = CMD_CHANGES_NOTHING,
};
const cmd_entry cmd_closest_wx_here = {
    .name = "closest-wx-here",
    .keys = {KEY_CTRL_W, 0},
    .label = nullptr,
    .exec = closest_wx_waypoint,
    .flags = CMD_CHANGES_NOTHING,
};

cmd_result closest_wx_command() {
    window* w = open_wx_window();
    for (;;) {
        // Each pass wipes the previous answer before prompting, also after "Not found", so old
        // station lines never stand under a new identifier.
        win_goto(w, 1, 1);
        win_clear_eos(w);
        win_puts(w, "Loc:  ");
        char text[8] = {};
        int typed = read_field(1, 8, 5, text);
        // Covers the empty answer and the negative results that read_field gives when a key such
        // as Esc leaves the field.
        if (typed < 1) break;
        // The field takes at most five characters, so the text ends here before it is normalised
        // and searched for.
        text[5] = '\0';
        norm_field(text, 5);
        char shown[8];
        // Rewrites the entry in its normalised form, at a fixed width of five. "Loc:  " fills
        // columns 1-6, so the field starts at column 7 and ends at 11, clear of the record's line
        // at 15.
        std::snprintf(shown, sizeof shown, "%5.5s", text);
        win_puts_at(w, 7, 1, shown);
        nav_record rec;
        // `typed` is still the length as entered, not that of the normalised text. Any result but
        // AP_FOUND is reported as not found and the prompt returns.
        if (pick_record(rec, text, typed) != AP_FOUND) {
            error_box("Not found");
            continue;
        }
        char freq[TEXT_FORM_SIZE];
        char line[64];
        // The fixed widths take 20 + 1 + 3 + 1 = 25 characters, which leaves 38 for the frequency
        // and one for the terminator.
        std::snprintf(line, sizeof line, "%20.20s %3.3s %s", rec.name, rec.fac,
                      freq_text(freq, rec.freq));
        win_puts_at(w, 15, 1, line);
        write_station_lines(w, rec.lat, rec.lon);
        // Holds the list on screen, since the next pass clears it.
        get_key();
    }
    win_close(w);
    return CMD_DONE;
}

cmd_result closest_wx_waypoint() {
    window* w = open_wx_window();
    win_goto(w, 1, 1);
    win_clear_eos(w);
    win_puts(w, "Loc:  ");
    // With an empty route there is no row to read, so the window shows just the bare prompt until
    // a key is pressed.
    if (route_count > 0) {
        int a = route_cursor;
        // These are indexes into route_columns, printed in this order for the cursor's row by the
        // columns' own formatters.
        for (int type : {0, 14, 5}) {
            char cell[ROUTE_CELL_MAX + 1];
            route_columns[type].format(cell, a);
            win_puts(w, cell);
            win_puts(w, " ");
        }
        // The position comes straight from the waypoint, so no identifier has to be looked up as
        // in closest_wx_command.
        write_station_lines(w, route_wpt[a].lat, route_wpt[a].lon);
    }
    get_key();
    win_close(w);
    return CMD_DONE;
}
