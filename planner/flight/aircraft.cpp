// The aircraft record, its text file and the built-in default.
#include "planner/flight/aircraft.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "navdb/path.h"
#include "planner/state/flight_params.h"
#include "platform/files.h"

namespace {

constexpr aircraft_record AIRCRAFT_DEFAULT = {
    .description = "Cessna C340A (default)",
    .runup_fuel = 35,
    .climb_time = 22,
    .climb_fuel = 88,
    .climb_distance = 52,
    .climb_altitude = 20000,
    .cruise_altitude = 21000,
    .cruise_tas = 204,
    .fuel_burn = 200,
    .fuel_on_board = 1000,
    .cost_per_hour = 250,
    // The default's figures are whole pounds: show them without decimals.
    .fuel_display_flag = 1,
    .ceiling = 29800,
};

constexpr int DESCRIPTION_READ = 58;  // characters of line 1 that count
constexpr int NUMBER_LINE = 130;      // characters of a number line that count

// Reads one line of at most `limit` characters into buf (NUL-terminated, the line end
// kept when it fits) and skips whatever of the line lies beyond. Returns the count of
// characters stored, 0 at the end of the file.
std::size_t read_line(std::FILE* file, char* buf, int limit) {
    if (!std::fgets(buf, limit + 1, file)) {
        buf[0] = '\0';
        return 0;
    }
    std::size_t n = std::strlen(buf);
    if (n > 0 && buf[n - 1] != '\n') {
        int c;
        while ((c = std::fgetc(file)) != EOF && c != '\n') {
        }
    }
    return n;
}

// Feet as the unsigned 16-bit operating altitude.
uint16_t altitude_of(float feet) {
    if (!(feet > 0.0f)) return 0;
    return feet >= 65535.0f ? uint16_t(65535) : uint16_t(feet);
}

}  // namespace

aircraft_record aircraft = AIRCRAFT_DEFAULT;

uint16_t aircraft_max_altitude() {
    return aircraft.ceiling > 0.0f ? altitude_of(aircraft.ceiling) : uint16_t(65535);
}

float aircraft_max_tas(const aircraft_record& ac) {
    float fastest = ac.cruise_tas;
    if (ac.climb_time > 0.0f && ac.climb_distance > 0.0f)
        fastest = std::max(fastest, ac.climb_distance / ac.climb_time * 60.0f);
    return std::isfinite(fastest) && fastest > 0.0f ? 1.5f * fastest : 1000.0f;
}

float aircraft_max_burn(const aircraft_record& ac) {
    return std::isfinite(ac.fuel_burn) && ac.fuel_burn > 0.0f ? 3.0f * ac.fuel_burn : 100000.0f;
}

aircraft_record aircraft_builtin() {
    return AIRCRAFT_DEFAULT;
}

void aircraft_reset() {
    aircraft = AIRCRAFT_DEFAULT;
}

float aircraft_read_number(std::FILE* file) {
    char line[NUMBER_LINE + 2];
    read_line(file, line, NUMBER_LINE);
    if (char* comment = std::strchr(line, ';')) *comment = '\0';
    float value = 0.0f;
    if (std::sscanf(line, "%f", &value) != 1 || !std::isfinite(value)) value = 0.0f;
    return value;
}

int16_t aircraft_read_file() {
    std::string path = build_path(nav_files_dir(), "", std::string(aircraft_name) + ".dat");
    std::FILE* file = file_open(path.c_str(), "r");
    if (!file) return 0;

    char line[DESCRIPTION_READ + 2];
    std::size_t n = read_line(file, line, DESCRIPTION_READ);
    if (n > 0) {
        // The last character read goes (the line end of a short line); a DOS line end
        // leaves its carriage return before it.
        line[--n] = '\0';
        if (n > 0 && line[n - 1] == '\r') line[--n] = '\0';
        std::memset(aircraft.description, 0, sizeof aircraft.description);
        std::memcpy(aircraft.description, line, n);
    }
    aircraft.description[sizeof aircraft.description - 1] = '\0';

    float* numbers[] = {
        &aircraft.runup_fuel,     &aircraft.climb_time,     &aircraft.climb_fuel,
        &aircraft.climb_distance, &aircraft.climb_altitude, &aircraft.cruise_altitude,
        &aircraft.cruise_tas,     &aircraft.fuel_burn,      &aircraft.fuel_on_board,
        &aircraft.cost_per_hour,
    };
    for (float* number : numbers) *number = aircraft_read_number(file);
    cruise_fuel_burn = aircraft.fuel_burn;
    float flag = aircraft_read_number(file);
    aircraft.fuel_display_flag = std::fabs(flag) < 32768.0f ? int16_t(flag) : int16_t(1);
    // Files written before the ceiling line have none; a negative one means none too.
    aircraft.ceiling = std::max(aircraft_read_number(file), 0.0f);

    operating_altitude = altitude_of(aircraft.cruise_altitude);
    true_airspeed = aircraft.cruise_tas;
    std::fclose(file);
    return 1;
}

int16_t aircraft_load() {
    if (aircraft_name[0] != '\0' && aircraft_read_file()) return 0;
    aircraft_reset();
    cruise_fuel_burn = AIRCRAFT_DEFAULT.fuel_burn;
    return 1;
}
