// The planner's start-up, environment and shutdown.
//
// `startup` brings the screen up (text mode, title and key-bar windows), reads the
// environment variables that preset the flight parameters and the route-file directory
// ("ALTITUDE", "TAS", "AIRCRAFT", "ROUTE_FILES", "BW"), loads the configuration, opens
// the database and checks its version. `main` then enters the key loop, which never
// returns: every way out goes through `shutdown`, which closes the data files and the
// windows and puts back the screen and video mode as they were at the start.
//
// The module's state is one struct below, its public parts named by references;
// `startup_reset` puts it back to its defaults for tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/version.h"
#include "planner/screen/status.h"  // title_window, key_bar_window
#include "planner/state/flight_params.h"
#include "platform/terminal/video.h"

// Function-key summary written into the key bar.
inline constexpr const char KEY_BAR_TEXT[] =
    " F1/HELP F2/SAVE F3/LOAD F4/AWY F5/RNAV F6/ENT F7/STRIP F9/MNT F10/ADD";

// The module's state, put back by `startup_reset`.
struct startup_state {
    uint8_t* screen = nullptr;  // the screen as it was at the start
    int16_t route_capacity = 100;
    int video_mode = VIDEO_MODE_CO80;   // the video mode as it was at the start
    std::string home_dir_text;          // what home_dir points into
    char* route_dir_block = nullptr;    // route_dir when it came from ROUTE_FILES
    std::vector<std::string> refusals;  // environment values refused, shown after start-up
    // ALTITUDE and TAS as read, applied once the aircraft is known (they override its
    // reference figures and its ceiling decides the altitude); `has` is false when unset
    // or refused.
    struct flight_preset {
        bool has_altitude = false;
        uint16_t altitude = 0;
        bool has_tas = false;
        float tas = 0.0f;
    } environment_preset;
};
extern startup_state startup_module;

inline uint8_t*& startup_screen = startup_module.screen;
inline int16_t& route_capacity = startup_module.route_capacity;

// The start-up steps before the database: screen, windows, environment,
// configuration, aircraft, route table. `argv0` is the program path.
void startup(const char* argv0);
// Opens the database and the airway names and checks the data version; on a mismatch
// the program ends with "FILE VERSIONS DO NOT MATCH" after the screen is put back.
void startup_database();
// The environment steps alone (ALTITUDE, TAS, AIRCRAFT, ROUTE_FILES). AIRWAY_FILES and
// ROUTE_FILES naming a directory without its trailing '/' get one (NAV_FILES is read
// in either form by the database library, navdb/path.h).
// ALTITUDE must be whole feet and TAS a speed above 0 (plain numbers, no units); a value
// that is not is refused. Both are applied by `startup` after the aircraft file, which
// they override; it refuses an ALTITUDE above the aircraft's ceiling and an AIRCRAFT
// name without a file (the built-in aircraft is then used and no name shown).
void read_environment();
// What start-up refused, one text each; `startup_database` shows them in error boxes.
const std::vector<std::string>& startup_refusals();
// SIGINT handler: sets break_flag, nothing else.
void on_break(int signal);
// Closes everything and ends the program with exit status 0; the exit command
// (planner/commands/exit_command.h) ends this way. (Not the socket call of the same
// name: the planner does not include <sys/socket.h>.)
[[noreturn]] void shutdown();
// The shutdown steps short of ending the program: closes the airway files and the
// database, closes every window, returns to the start-up video mode and puts the
// start-up screen and cursor back, and gives the terminal back. For the
// version-mismatch path, whose messages then stand on the user's screen.
void shutdown_restore();
// Back to the defaults, for tests (windows are not touched).
void startup_reset();
