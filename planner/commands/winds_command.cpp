// Winds entry by code, and winds from a forecast bulletin.
#include "planner/commands/winds_command.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "navdb/navdb.h"
#include "navdb/path.h"
#include "navdb/textform.h"
#include "planner/dbmaint/wx_forecast.h"
#include "planner/fixes/wx_station.h"
#include "planner/flight/navlog.h"
#include "planner/flight/winds.h"
#include "planner/flight/winds_file.h"
#include "planner/flight/winds_forecast.h"
#include "planner/output/kneeboard.h"
#include "planner/route/display.h"
#include "planner/screen/input.h"
#include "planner/screen/window.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"
#include "platform/break.h"
#include "platform/files.h"

namespace {

// The short name of the nearest winds-aloft station, "none" without one.
std::string winds_station_text(const waypoint& w) {
    nav_record station;
    if (!nearest_wx_station(station, w.lat, w.lon, WX_MASK_FD)) return "none";
    char name[5];
    // The result is a std::string with its own copy of the text, so the local buffer can go.
    return wx_station_name(name, station.ident);
}

}  // namespace

void ask_wind(int i) {
    // Works in whatever window is on top, so the caller has to open one first.
    window* w = win_top();
    win_goto(w, 1, 1);
    win_clear_eol(w);
    char current[TEXT_FORM_SIZE];
    // The default has no storage of its own: -1 becomes entry 0 after the label is set, so the
    // route must have at least one entry. Copying the wind to the others is left to the caller.
    if (i < 0) {
        std::strcpy(current, "<DEFAULT>");
        i = 0;
    } else if (route_wpt[i].wind_dir == -1) {
        std::strcpy(current, "<Unentered>");
    } else {
        wind_text(current, route_wpt[i].wind_dir, route_wpt[i].wind_speed);
    }
    waypoint& p = route_wpt[i];
    std::string station = winds_station_text(p);
    win_printf(w, "Wpt %d %.5s %3.3s %.20s (%s) Now using %s", i + 1, p.ident, p.ref_ident, p.name,
               station.c_str(), current);
    win_printf(w, "\nNew wind at %u (CR to use current):  ", unsigned(p.altitude));
    for (;;) {
        char answer[5] = {};
        // Column 42 lies just past the prompt, which fills 40 columns when the altitude has five
        // digits.
        int typed = read_field(2, 42, 4, answer);
        if (typed == 0) return;
        unsigned code = 0;
        // The code is decoded only when all four characters are there; "270" passes this test and
        // is refused by the next one, with its own message.
        if (typed < 0 || (typed == 4 && !wind_code_read(answer, code))) {
            error_box("Illegal character");
            continue;
        }
        if (typed != 4) {
            error_box("All four characters required.");
            continue;
        }
        // The waypoint is written only here, after the code has been accepted, so a refused answer
        // leaves its wind alone.
        wind_value v = wind_from_code(code);
        p.wind_dir = v.dir;
        p.wind_speed = v.speed;
        return;
    }
}

void ask_wind_by_number() {
    window* w = win_top();
    for (;;) {
        // ask_wind uses this same window, so each round goes back to the top and clears what the
        // last one left.
        win_goto(w, 1, 1);
        win_clear_eos(w);
        win_puts(w, "Which waypoint? ");
        // Room for two digits and the terminating zero, so 99 is the highest number that can be
        // typed.
        char answer[3] = {};
        int typed = read_field(1, 17, 2, answer);
        if (typed == 0) return;
        if (typed < 0) {
            error_box("Illegal answer");
            continue;
        }
        int number;
        if (std::sscanf(answer, "%d", &number) != 1) {
            error_box("Missing or illegal number");
            continue;
        }
        if (number < 1 || number > route_count) {
            error_box("Waypoint out of range");
            continue;
        }
        // Numbers on screen start at 1 and the table at 0: waypoint 3 is entry 2. The range test
        // above also keeps -1, the route-wide default, from being passed here.
        ask_wind(number - 1);
    }
}

const cmd_entry cmd_winds = {
    .name = "winds",
    .keys = {KEY_ALT_W, 0},
    .label = "Enter winds",
    .exec = enter_winds,
    .flags = CMD_CHANGES_ROUTE,
};
const cmd_entry cmd_fd_winds = {
    .name = "winds-from-forecast",
    .keys = {0, 0},
    .label = "Winds from forecast",
    .exec = winds_from_forecast,
    .flags = CMD_CHANGES_ROUTE,
};

cmd_result enter_winds() {
    // Winds typed by hand take the place of a forecast.
    winds_forecast_clear();
    // This runs before the first key is read, so the route may have changed whatever is answered,
    // and the command returns CMD_DONE on every path.
    route_remove_computed();
    window* w = win_open_titled(5, 5, 16, 70, 0, 4, "Enter winds");
    win_goto(w, 1, 1);
    win_puts(w, "Enter A for all, U for unentered, D for all default, anything else");
    win_puts(w, "\nto enter for particular waypoint.");
    int key = get_key();
    // std::toupper is defined only for unsigned char values and EOF, so larger key codes must not
    // reach it.
    if (key < 128) key = std::toupper(key);
    win_goto(w, 1, 1);
    win_clear_eos(w);
    // An empty route asks nothing; the 'D' case in particular reads and writes entry 0 without a
    // test of its own.
    if (route_count > 0) {
        switch (key) {
            case 'A':
                for (int i = 0; i < route_count; ++i) ask_wind(i);
                break;
            case 'D':
                // The answer lands in entry 0 and is copied from there to the rest. An empty
                // answer keeps entry 0's wind, and that wind is then spread over the whole route,
                // even when it is the unentered mark -1.
                ask_wind(-1);
                for (int i = 1; i < route_count; ++i) {
                    route_wpt[i].wind_dir = route_wpt[0].wind_dir;
                    route_wpt[i].wind_speed = route_wpt[0].wind_speed;
                }
                break;
            case 'U':
                for (int i = 0; i < route_count; ++i)
                    if (route_wpt[i].wind_dir == -1) ask_wind(i);
                break;
            default:
                ask_wind_by_number();
                break;
        }
    }
    win_close(w);
    kneeboard_winds_source = "entered by hand (Alt-W)";
    return CMD_DONE;
}

int winds_apply_bulletin(route_table_state& route, winds_forecast_state& forecast,
                         const winds_bulletin& b, std::vector<std::string>* unknown) {
    // Collected locally because the caller may pass no list.
    std::vector<std::string> not_placed;
    // The forecast has to be filled before the loop, which looks up every wind in it.
    forecast.bulletin = b;
    forecast.stations = wx_forecast_stations(b, not_placed);
    forecast.loaded = true;
    if (unknown) *unknown = not_placed;
    // Each waypoint at once the wind at the altitude it has now; the log then gives every
    // point and part of a leg the wind at the altitude it is flown at.
    int given = 0;
    for (int i = 0; i < route.count; ++i) {
        waypoint& p = route.wpt[i];
        const wind_value v = winds_forecast_at(forecast, p.lat, p.lon, p.altitude);
        // A negative direction means the forecast has no wind for this point; the waypoint keeps
        // its own and is not counted.
        if (v.dir < 0) continue;
        p.wind_dir = v.dir;
        p.wind_speed = v.speed;
        ++given;
    }
    return given;
}

cmd_result winds_from_forecast() {
    constexpr int NAME_LEN = 40;
    window* w = win_open_titled(5, 5, 8, 70, 0, 4, "Winds aloft forecast");
    win_goto(w, 1, 1);
    win_puts(w, "Forecast file <WINDS.TXT>: ");
    char answer[NAME_LEN + 1] = {};
    int typed = read_field(1, 28, NAME_LEN, answer);
    // A negative result leaves the command with nothing changed, unlike an empty answer, which
    // goes on to the default file name.
    if (typed < 0) {
        win_close(w);
        return CMD_UNCHANGED;
    }
    std::string name(answer, std::size_t(typed));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.empty()) name = "WINDS.TXT";
    std::string path = build_path(name, route_dir, ".TXT");
    std::string text, failure;
    winds_bulletin b;
    // Cleared so that a Ctrl-C pressed earlier does not stop this reading.
    break_flag = 0;
    if (winds_file_read(path, name, text, failure) != WF_OK) {
        error_box(failure.substr(0, 56).c_str());
    } else if (winds_bulletin_decode(text, b) != WB_OK) {
        error_box("No FT line: not a winds aloft forecast");
    } else {
        // One box for the rows skipped, however many: the first one and the count.
        if (!b.errors.empty()) {
            const winds_row_error& e = b.errors.front();
            char message[120];
            int n = std::snprintf(message, sizeof message, "Forecast line %d skipped: %s", e.line,
                                  e.message.c_str());
            // snprintf returns the length the full text would have had, which can exceed the
            // buffer. The count is added only if the text fitted, so message + n stays inside the
            // array: after 50 characters, 70 bytes are left.
            if (b.errors.size() > 1 && n > 0 && std::size_t(n) < sizeof message)
                std::snprintf(message + n, sizeof message - std::size_t(n), " (%d more)",
                              int(b.errors.size() - 1));
            // The box holds 56 characters beside its "<Ctl-Z to continue>".
            message[56] = '\0';
            error_box(message);
        }
        // The first change to the route. A file that could not be read or decoded never gets here,
        // so route and forecast stay as they were.
        route_remove_computed();
        std::vector<std::string> unknown;
        int given = winds_apply_bulletin(route_table, winds_forecast, b, &unknown);
        // The rows of stations the database does not place are named, not dropped.
        if (!unknown.empty()) {
            std::string message = "Not forecast stations here:";
            for (const std::string& id : unknown) message += " " + id;
            // 53 characters and the three dots make exactly the 56 that the box can hold.
            if (message.size() > 56) message = message.substr(0, 53) + "...";
            error_box(message.c_str());
        }
        // A time missing from the bulletin shows as "?", here and in the window.
        kneeboard_winds_source = name + ", valid " + (b.valid.empty() ? "?" : b.valid) +
                                 " for use " + (b.for_use.empty() ? "?" : b.for_use);
        win_goto(w, 1, 1);
        win_clear_eos(w);
        win_printf(w, "Forecast valid %s for use %s", b.valid.empty() ? "?" : b.valid.c_str(),
                   b.for_use.empty() ? "?" : b.for_use.c_str());
        win_printf(w, "\nWinds given to %d of %d waypoints", given, int(route_count));
        win_puts(w, "\nPress a key");
        get_key();
        win_close(w);
        return CMD_DONE;
    }
    // Reached only when the file could not be read or decoded; the successful path has closed the
    // window and returned above.
    win_close(w);
    return CMD_UNCHANGED;
}
