// Start-up, environment and shutdown of the planner.
#include "planner/shell/startup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cfenv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "formats/config.h"
#include "geo/magvar.h"
#include "navdb/navdb.h"
#include "planner/commands/exit_command.h"
#include "planner/commands/questions.h"
#include "planner/flight/aircraft.h"
#include "planner/route/display.h"
#include "planner/route/route_recovery.h"
#include "planner/routing/airway.h"
#include "planner/screen/input.h"
#include "planner/screen/status.h"
#include "planner/screen/window.h"
#include "planner/shell/startup_database.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"
#include "platform/break.h"
#include "platform/clock.h"
#include "platform/fatal.h"
#include "platform/memory.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/video.h"

startup_state startup_module;

namespace {

std::string& home_dir_text = startup_module.home_dir_text;
int& startup_video_mode = startup_module.video_mode;
char*& route_dir_block = startup_module.route_dir_block;
std::vector<std::string>& refusals = startup_module.refusals;
startup_state::flight_preset& environment_preset = startup_module.environment_preset;

// The directory of the running program, ending in '/': from the kernel's record of
// the program file, or failing that from the path it was started by.
std::string program_directory(const char* argv0) {
    char path[4096];
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    std::string file = n > 0 ? std::string(path, size_t(n)) : std::string(argv0 ? argv0 : "");
    auto slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

}  // namespace

void on_break(int) {
    break_flag = 1;
}

namespace {

void refuse(const std::string& text) {
    refusals.push_back(text);
}

// A value as the refusal shows it: short enough for the message box, whatever was set.
// Every refusal fits the box's line together with its " <Ctl-Z to continue>".
std::string shown(const char* value) {
    std::string text(value);
    return text.size() > 12 ? text.substr(0, 12) + "..." : text;
}

bool is_directory(const char* path) {
    struct stat st;
    return path[0] != '\0' && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// A directory named without its trailing '/' gets one, so that the names composed
// from the variable lie in that directory and are not made by gluing text to it.
void directory_with_slash(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value) return;
    std::string text = value;
    if (!text.empty() && text.back() != '/' && is_directory(value))
        ::setenv(variable, (text + "/").c_str(), 1);
}

void apply_flight_presets() {
    if (environment_preset.has_altitude) {
        const uint16_t most = aircraft_max_altitude();
        if (environment_preset.altitude <= most) {
            operating_altitude = environment_preset.altitude;
            if (operating_altitude) status_altitude();
        } else {
            refuse("ALTITUDE=" + std::to_string(environment_preset.altitude) +
                   " is above the aircraft's ceiling, " + std::to_string(most) + " ft");
        }
    }
    if (environment_preset.has_tas) {
        const float most = aircraft_max_tas(aircraft);
        if (environment_preset.tas <= most) {
            true_airspeed = environment_preset.tas;
        } else {
            char text[96];
            std::snprintf(text, sizeof text, " is above the aircraft's plausible %.0f kt",
                          double(most));
            refuse("TAS=" + std::to_string(int(environment_preset.tas)) + text);
        }
    }
}

}  // namespace

const std::vector<std::string>& startup_refusals() {
    return refusals;
}

void read_environment() {
    refusals.clear();
    environment_preset = {};
    operating_altitude = 0;
    if (const char* value = std::getenv("ALTITUDE")) {
        uint16_t altitude = 0;
        if (parse_feet(value, altitude)) {
            environment_preset.has_altitude = true;
            environment_preset.altitude = altitude;
        } else if (value[0] != '\0') {
            refuse("ALTITUDE=" + shown(value) + " is no altitude (feet, 0-65535)");
        }
    }
    true_airspeed = 110.0f;
    if (const char* value = std::getenv("TAS")) {
        float tas;
        if (parse_decimal(value, tas) && tas > 0.0f) {
            environment_preset.has_tas = true;
            environment_preset.tas = tas;
        } else if (value[0] != '\0') {
            refuse("TAS=" + shown(value) + " is no airspeed (knots above 0)");
        }
    }
    // VARIATION=model: magnetic directions from the World Magnetic Model for today.
    flight_params.model_variation_year = 0.0;
    if (const char* value = std::getenv("VARIATION")) {
        if (std::strcmp(value, "model") == 0)
            flight_params.model_variation_year = decimal_year(clock_now());
        else if (value[0] != '\0')
            refuse("VARIATION=" + shown(value) + ": only \"model\" is known");
    }
    // A name longer than the field keeps its first nine characters.
    aircraft_name[0] = '\0';
    if (const char* value = std::getenv("AIRCRAFT")) {
        std::strncpy(aircraft_name, value, AIRCRAFT_NAME_SIZE - 1);
        aircraft_name[AIRCRAFT_NAME_SIZE - 1] = '\0';
    }
    directory_with_slash("AIRWAY_FILES");
    directory_with_slash("ROUTE_FILES");
    route_dir = "";
    mem_free(route_dir_block);
    route_dir_block = nullptr;
    if (const char* value = std::getenv("ROUTE_FILES")) {
        size_t length = std::strlen(value);
        route_dir_block = static_cast<char*>(mem_alloc(uint32_t(length + 1)));
        std::memcpy(route_dir_block, value, length + 1);
        route_dir = route_dir_block;
    }
}

void startup(const char* argv0) {
    home_dir_text = program_directory(argv0);
    home_dir = home_dir_text.c_str();

    startup_video_mode = video_mode();
    startup_screen = screen_save();
    std::fill(std::begin(video_cells), std::end(video_cells), BLANK_CELL);

    // Arithmetic faults give infinities and not-a-numbers, never a trap.
    fedisableexcept(FE_ALL_EXCEPT);

    if (std::getenv("BW") || startup_video_mode == VIDEO_MODE_BW80) {
        mono_display = 1;
        video_set_mode(VIDEO_MODE_BW80);
    } else {
        mono_display = 0;
        video_set_mode(VIDEO_MODE_CO80);
    }

    title_window = win_open(1, 1, 3, 80, 5, 0);
    show_title("");
    win_show(title_window);
    status_route();
    break_install(on_break);

    key_bar_window = win_open_titled(1, 23, 3, 80, 1, 1, "Route functions");
    win_puts(key_bar_window, KEY_BAR_TEXT);

    read_environment();

    config_load();
    route_window_open();
    status_distance(0, 0);
    // A name that gives no aircraft file is said, not silently replaced by the default.
    if (aircraft_load() == 0) {
        show_aircraft();
    } else if (aircraft_name[0] != '\0') {
        refuse(std::string("AIRCRAFT=") + aircraft_name + ": no file " + aircraft_name +
               ".dat, built-in used");
        aircraft_name[0] = '\0';
        status_aircraft();
    }
    apply_flight_presets();
    mem_alloc(0);
    route_capacity = ROUTE_CAPACITY;
    route_reset();
    exit_set_end(shutdown_restore);
}

void startup_database() {
    startup_open_database();
    show_data_cycle();
    awy_open();
    mem_alloc(0);
    // What the environment asked for and did not get, once the screen is complete.
    for (const std::string& text : refusals) error_box(text.c_str());
    // Said once; the commands that would write say it again when they are chosen.
    if (ap_read_only()) error_box(AP_READ_ONLY_MESSAGE);
    // The route the last session could not save.
    recovery_start();
    if (recovery_offer()) status_changed(true);
}

void shutdown_restore() {
    awy_close();
    ap_close();
    win_close_all();
    title_window = key_bar_window = nullptr;
    video_set_mode(startup_video_mode);
    screen_restore(startup_screen);
    startup_screen = nullptr;
    // The terminal's own screen and mode are the user's screen of before the start.
    term_stop();
}

void shutdown() {
    shutdown_restore();
    sys_exit(0);
}

void startup_reset() {
    flight_params_reset();
    far_free(startup_screen);
    mem_free(route_dir_block);
    startup_module = {};
    title_window = key_bar_window = nullptr;
    mono_display = 0;
    break_flag = 0;
}
