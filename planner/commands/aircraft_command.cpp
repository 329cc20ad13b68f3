// The "Aircraft file" command.
#include "planner/commands/aircraft_command.h"

#include <cctype>
#include <cstring>

#include "planner/flight/aircraft.h"
#include "planner/route/display.h"
#include "planner/screen/input.h"
#include "planner/screen/status.h"
#include "planner/screen/window.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"

const cmd_entry cmd_aircraft_file = {
    .name = "aircraft-file",
    .keys = {0, 0},
    .label = "Aircraft file",
    .exec = choose_aircraft,
    .flags = CMD_CHANGES_FLIGHT,
};

cmd_result choose_aircraft() {
    window* w = win_open(10, 10, 4, 40, 1, 4);
    if (!w) return CMD_UNCHANGED;
    win_show(w);
    char previous[AIRCRAFT_NAME_SIZE];
    std::memcpy(previous, aircraft_name, sizeof previous);
    win_puts_at(w, 1, 1, "Aircraft file:  ");
    bool loaded = false;
    for (;;) {
        char field[AIRCRAFT_NAME_SIZE];
        int n = read_field(1, 16, AIRCRAFT_NAME_SIZE - 2, field);
        if (n == 0) break;
        if (n < 0) {
            if (field_key(field) == KEY_ESC) break;  // Esc gives up like an empty answer
            beep();
            continue;
        }
        field[n] = '\0';
        for (char* c = field; *c; ++c) *c = char(std::toupper(uint8_t(*c)));
        // The name is a file's base name in the data directory, never a path.
        if (!std::strchr(field, '/')) {
            std::memcpy(aircraft_name, field, size_t(n) + 1);
            if (aircraft_load() == 0) {
                show_aircraft();
                loaded = true;
                break;
            }
        }
        error_box("Can't find/use that file");
        std::memcpy(aircraft_name, previous, sizeof previous);
        if (aircraft_load() == 0) show_aircraft();
    }
    win_close(w);
    // The new aircraft brings its own climb, airspeed and fuel burn: the log shown
    // must be flown with them, not with the aircraft it was computed for.
    return loaded ? CMD_DONE : CMD_UNCHANGED;
}
