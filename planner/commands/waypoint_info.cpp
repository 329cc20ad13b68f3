// The waypoint information window.
#include "planner/commands/waypoint_info.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "geo/geodesy.h"
#include "navdb/navdb.h"
#include "navdb/textform.h"
#include "planner/dbmaint/fixmaint.h"
#include "planner/screen/input.h"
#include "planner/screen/window.h"
#include "planner/state/route_table.h"

namespace {

// Shows the current route entry in a window that stays until a key is pressed. The entry's own
// figures come from the route table; below them come up to two database records, the entry's and
// its reference navaid's, read in turn into one nav_record. The text goes out through a null
// window handle, which means the top window, so a window has to be open before record_info is
// called.
constexpr char TITLE[] = "Waypoint Information";

// The database record of route entry i: the one its record pointer names, else the
// one its identifier finds. False when there is none (or it is marked deleted).
bool entry_record(int i, nav_record& r) {
    const waypoint& w = route_wpt[i];
    const int16_t ptr = route_side[i].rec_ptr;
    // A negative pointer, a failed read or a record with another identifier falls through to the
    // lookup below. A matching record marked 'd' gives false at once, without that lookup.
    if (ptr >= 0 && ap_read_ptr(r, ptr) == 0 && std::memcmp(r.ident, w.ident, IDENT_LEN) == 0)
        return r.status != 'd';
    return ap_find(r, w.ident) == AP_FOUND;
}

}  // namespace

void record_info(const nav_record& r) {
    char var[TEXT_FORM_SIZE], freq[TEXT_FORM_SIZE], lat[TEXT_FORM_SIZE], lon[TEXT_FORM_SIZE];
    // The precision in formats such as %5.5s limits how many characters are read, so a field that
    // fills its width needs no terminating zero.
    win_printf_long(nullptr, "\n%5.5s %3.3s %42.42s %26.26s", r.ident, r.fac, r.name, r.city);
    win_printf_long(nullptr, "\n%2.2s %2.2s NOTAM: %3.3s %s %s %s %s %d ft.", r.state, r.country,
                    r.notam, var_text(var, r.var), freq_text(freq, r.freq), lat_text(lat, r.lat),
                    lon_text(lon, r.lon), r.elev);
    win_puts(nullptr, "\n");
    if (r.fac[0] == 'A') win_printf_long(nullptr, "Longest runway %d ft. ", r.runway);
    win_puts(nullptr, facility_flags_text(r).c_str());
    win_printf_long(nullptr, "\n(Lat/lon in internal format %ld %ld)", long(r.lat), long(r.lon));
}

const cmd_entry cmd_waypoint_info = {
    .name = "waypoint-info",
    .keys = {KEY_ALT_I, 0},
    .label = nullptr,
    .exec = waypoint_info,
    .flags = CMD_CHANGES_NOTHING,
};

cmd_result waypoint_info() {
    // The cursor's range is tested before wpt_is_toc_tod indexes the table with it; keep that
    // order.
    if (route_count <= 0 || route_cursor < 0 || route_cursor >= route_count ||
        wpt_is_toc_tod(route_wpt[route_cursor])) {
        beep();
        return CMD_DONE;
    }
    const int i = route_cursor;
    const waypoint& w = route_wpt[i];
    const bool computed = w.fac[0] == '*';

    window* win = win_open_titled(5, 4, 19, 75, 0, 5, TITLE);
    win_goto(win, 1, 1);

    char freq[TEXT_FORM_SIZE], lat[TEXT_FORM_SIZE], lon[TEXT_FORM_SIZE], var[TEXT_FORM_SIZE];
    // Building the string from the whole array supplies the terminating zero that the plain %s
    // below relies on.
    const std::string name = computed ? "*** TOP OF CLIMB ***" : std::string(w.name, sizeof w.name);
    win_printf_long(nullptr, "%5.5s%c%3.3s %s %s %s %s", w.ident,
                    (route_side[i].flags & SIDE_INSERTED) ? '*' : ' ', w.fac, name.c_str(),
                    computed ? "      " : freq_text(freq, w.freq), lat_text(lat, w.lat),
                    lon_text(lon, w.lon));
    if (i + 1 < route_count)
        win_printf_long(nullptr, "\nRange %5.0f TC %5.1f D %6.1f VIA %6.6s TAS %5.0f %c GS %5.0f",
                        w.range, w.true_course, w.distance, w.via, double(w.tas), w.tas_mark,
                        double(w.groundspeed));
    // Both times are divided by 60 for display only: a stored 5400 shows as 90.
    win_printf_long(nullptr, "\nETE %5.0f ETA %5.0f Alt %5u %c Wind %d at %d", w.ete / 60.0,
                    w.eta / 60.0, unsigned(w.altitude), w.alt_mark, w.wind_dir, w.wind_speed);
    // The reference's variation is added to the radial for this line only; the entry keeps its
    // stored value.
    win_printf_long(nullptr, "\nRNAV info:  %5.5s %3.3s %5.1f/%6.1f Var:%s", w.ref_ident, w.ref_fac,
                    add_variation(w.radial, w.ref_var), double(w.ref_dist),
                    var_text(var, w.ref_var));
    win_printf_long(nullptr, "\n(Lat/lon in internal format %ld %ld)", long(w.lat), long(w.lon));

    nav_record r;
    if (w.ident[0] != '*' && entry_record(i, r)) {
        win_puts(nullptr, "\n*****WP INFO FROM NAVAID FILE*****");
        record_info(r);
    }
    const bool ref_blank = std::memcmp(w.ref_ident, "     ", IDENT_LEN) == 0;
    // A reference with the entry's own identifier is skipped, as it would show the same navaid
    // twice. The lookup overwrites r, which has been printed by then.
    if (!ref_blank && std::memcmp(w.ref_ident, w.ident, IDENT_LEN) != 0 &&
        ap_find(r, w.ref_ident) == AP_FOUND) {
        win_puts(nullptr, "\n*****RNAVAID INFO FROM NAVAID FILE*****");
        record_info(r);
    }
    get_key();
    win_close(win);
    return CMD_DONE;
}
