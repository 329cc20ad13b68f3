// Alt-O: the "Various parameters" summary.
#include "planner/commands/show_options.h"

#include <cstdlib>
#include <string>

#include "formats/config.h"
#include "geo/geodesy.h"
#include "navdb/path.h"
#include "planner/flight/aircraft.h"
#include "planner/routing/rnav_route.h"
#include "planner/routing/vor_route.h"
#include "planner/screen/input.h"
#include "planner/screen/status.h"
#include "planner/screen/window.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"
#include "platform/clock.h"

namespace {

// The data cycle as the pilot must know it: the cycle, the day it took effect and the
// day its data stop being current, or how long ago they did.
std::string data_cycle_line(const data_cycle_info& info) {
    if (info.text.empty()) return "Data cycle: none named by the database";
    std::string line = "Data " + info.text;
    // Without a date neither an effective day nor an expiry can be worked out, so the cycle text
    // stands alone.
    if (!info.dated) return line;
    std::string effective = day_text(info.effective_day);
    // The effective day is added only when the cycle text does not already contain it, so it is
    // not printed twice.
    if (info.text.find(effective) == std::string::npos) line += ", effective " + effective;
    if (info.expired)
        return line + ", OUT OF DATE since " + day_text(info.effective_day + info.valid_days);
    // The effective day counts as the first valid one: effective on day 100 with 28 valid days,
    // the data are current to day 127 and out of date since day 128.
    return line + ", current to " + day_text(info.effective_day + info.valid_days - 1);
}

}  // namespace

const cmd_entry cmd_show_options = {
    .name = "show-options",
    .keys = {KEY_ALT_O, 0},
    .label = "Show options",
    .exec = show_options,
    .flags = CMD_CHANGES_NOTHING,
};

// Each printed piece brings its own leading newline, so the rows follow one another from row 1 and
// a new line can be put in anywhere without renumbering. The values are read once, when the window
// opens.
cmd_result show_options() {
    window* w = win_open_titled(5, 5, 16, 70, 0, 5, "Various parameters");
    if (!w) return CMD_UNCHANGED;
    win_goto(w, 1, 1);
    const uint16_t a = operating_altitude;
    // The three ranges depend on the altitude, so they are those at the current operating
    // altitude, not fixed figures for the class.
    win_printf(w, "T-VOR %.0f L-VOR %.0f H-VOR %.0f Factor %6.4f/1k ft Mode %d",
               service_range(0, "VDT", a), service_range(0, "VDL", a), service_range(0, "VDH", a),
               LVOR_GROWTH, verbose_display);
    win_printf(w, "\nTARGETWP %.0f TARGETWP_M %.0f TARGETWP_H %.0f", TARGETWP, TARGETWP_M,
               TARGETWP_H);
    // No leading newline here: this continues the TARGETWP row.
    win_printf(w, " Frc_wpt %d VORfac %.0f", force_wpt_distance, VORfac);
    win_printf(w, "\nWpts %d VORs %d TAS %.0f", route_count, vor_vertex_count,
               double(true_airspeed));
    // `route_dir` may be null, which %s must not be given, so an empty text replaces it.
    win_printf(w, "\nRoute fnm: %s Data fnm: %s", route_dir ? route_dir : "",
               nav_files_dir().c_str());
    win_printf(w, "\nA/C:  %s", aircraft.description);
    win_printf(w, "\nrunup %3.0f tm/cl %3.0f lb/cl %3.0f nm/cl %3.0f cl/alt %5.0f alt %5.0f",
               double(aircraft.runup_fuel), double(aircraft.climb_time),
               double(aircraft.climb_fuel), double(aircraft.climb_distance),
               double(aircraft.climb_altitude), double(aircraft.cruise_altitude));
    win_printf(w, "\nCrs TAS %3.0f fuel %3.0f FOB %4.0f Cost %7.2f", double(aircraft.cruise_tas),
               double(aircraft.fuel_burn), double(aircraft.fuel_on_board),
               double(aircraft.cost_per_hour));
    win_printf(w, "\nSLANT RANGE CORRECTION: %s", slant_range_corr ? "ON" : "OFF");
    // The string returned here is a temporary that lives until the end of this statement, long
    // enough for the call; its pointer must not be kept for later. Whether the cycle has expired
    // is judged against the clock at this moment.
    win_printf(w, "\n%s", data_cycle_line(database_data_cycle(clock_now())).c_str());
    win_puts(w, "\n\nSTRIKE ANY KEY TO CONTINUE");
    // Holds the window open until a key is pressed; without it the summary would close as soon as
    // it was drawn.
    get_key();
    win_close(w);
    return CMD_DONE;
}
