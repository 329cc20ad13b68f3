// Status line fields and the planner's allocation routine.
#include "planner/screen/status.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "formats/version.h"
#include "navdb/data_cycle.h"
#include "navdb/navdb.h"
#include "planner/flight/aircraft.h"
#include "planner/screen/window.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"
#include "platform/clock.h"
#include "platform/fatal.h"
#include "platform/memory.h"

status_state status_module;

void status_reset() {
    status_module = {};
}

namespace {

// The maker's notice in the title line, kept short so that the aircraft description after it fits
// the 80-column border.
constexpr const char MAKER_NOTICE[] = "planner ";

char (&title_text)[STATUS_TITLE_SIZE] = status_module.title_text;

// The title window when it is open: the fields have nowhere else to go.
window* status_window() {
    return title_window ? win_find(title_window) : nullptr;
}

// Writes one field of the status line at column x: the rest of the line cleared first
// when `clear_rest`, then the text printed from `format`; the cursor back where it was.
[[gnu::format(printf, 3, 4)]] void write_field(int x, bool clear_rest, const char* format, ...) {
    window* w = status_window();
    if (!w) return;
    char text[96];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    win_goto(w, x, 1);
    if (clear_rest) win_clear_eol(w);
    win_puts(w, text);
    win_sync_cursor();
}

}  // namespace

// Columns the title may take on the border of the 80-column title window.
constexpr std::size_t TITLE_COLUMNS = 76;

data_cycle_info data_cycle_of(const char name[42], std::time_t now) {
    data_cycle_info info;
    std::string field(name, 42);
    std::size_t version = std::strlen(AP_DATA_VERSION);
    if (field.compare(0, version, AP_DATA_VERSION) != 0) return info;
    std::string cycle = field.substr(version);
    while (!cycle.empty() && (cycle.back() == ' ' || cycle.back() == '\0')) cycle.pop_back();
    info.text = cycle;
    if (cycle.find("ENR") != std::string::npos) info.valid_days = 56;
    info.dated = data_cycle_day(cycle, &info.effective_day);
    if (info.dated) {
        info.age_days = static_cast<long>(now / 86400) - info.effective_day;
        info.expired = info.age_days >= info.valid_days;
    }
    return info;
}

data_cycle_info database_data_cycle(std::time_t now) {
    nav_record rec{};
    if (ap_mode() == AP_CLOSED || ap_find(rec, AP_VERSION_IDENT) != AP_FOUND) return {};
    return data_cycle_of(rec.name, now);
}

std::string day_text(long day) {
    std::time_t t = static_cast<std::time_t>(day) * 86400;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
    return text;
}

void show_title(const char* suffix) {
    std::snprintf(status_module.title_suffix, sizeof status_module.title_suffix, "%s",
                  suffix ? suffix : "");
    std::string cycle;
    data_cycle_info info = database_data_cycle(clock_now());
    if (info.dated)
        cycle = (info.expired ? "DATA " : "Data ") + day_text(info.effective_day) +
                (info.expired ? " OUT OF DATE" : "");
    const std::string head = std::string("ZELM V") + PROGRAM_VERSION + " " + MAKER_NOTICE + "-- ";
    std::string title = head + status_module.title_suffix;
    if (!cycle.empty()) {
        std::size_t room = TITLE_COLUMNS > cycle.size() + 2 ? TITLE_COLUMNS - cycle.size() - 2 : 0;
        if (title.size() > room) {
            // The description is cut before a word that does not fit, not within it.
            const std::size_t blank = title.rfind(' ', room);
            title.resize(blank != std::string::npos && blank > head.size() ? blank : room);
        }
        while (!title.empty() && title.back() == ' ') title.pop_back();
        title += "  " + cycle;
    }
    title.resize(std::min(title.size(), sizeof title_text - 1));
    std::memcpy(title_text, title.c_str(), title.size() + 1);
    if (title_window) win_set_title(title_window, title_text);
}

void status_data_cycle() {
    char suffix[STATUS_TITLE_SIZE];
    std::snprintf(suffix, sizeof suffix, "%s", status_module.title_suffix);
    show_title(suffix);
}

void show_aircraft() {
    if (aircraft.description[0]) show_title(aircraft.description);
    status_altitude();
    status_aircraft();
}

void status_memory() {
    write_field(1, false, "Fr %07lu", static_cast<unsigned long>(far_free_bytes()));
}

void* mem_alloc(uint32_t size) {
    void* block = nullptr;
    if (size) {
        block = far_alloc(size);
        if (!block) {
            char message[80];
            std::snprintf(message, sizeof message, "\n\n\nCan't find memory\nLooking for %lu",
                          static_cast<unsigned long>(size));
            sys_exit(3, message);
        }
    }
    status_memory();
    return block;
}

void mem_free(void* block) {
    far_free(block);
    status_memory();
}

void status_route() {
    write_field(12, false, "Rt %-12.12s", route_name[0] ? route_name : "<NEW>");
}

void status_aircraft() {
    write_field(28, false, "A/C %-8.8s", aircraft_name[0] ? aircraft_name : "<NONE>");
}

void status_altitude() {
    write_field(41, true, "Alt %5u", unsigned(operating_altitude));
    status_flight();
}

void status_flight() {
    char text[40];
    std::snprintf(text, sizeof text,
                  cruise_fuel_burn < 99.95f ? "%3.0fkt %4.1f/h" : "%3.0fkt %4.0f/h",
                  double(true_airspeed), double(cruise_fuel_burn));
    write_field(67, false, "%-12.12s", text);
}

void status_changed(bool changed) {
    write_field(27, false, "%s", changed ? "*" : " ");
}

void status_distance(double direct, double total) {
    // The field is 13 columns wide whatever the values: a longer text would run into the
    // navaid field, and a shorter one written later would leave its last digits behind.
    // 10000 nm and more (a mistyped lat/lon) show in whole miles; a direct distance is at
    // most half the earth (10800 nm), so a total of up to 99 such legs fits the last form.
    // Only a route without legs has nothing to show: a round trip has no direct distance
    // but its legs still add up.
    char text[64] = "";
    if (direct != 0.0 || total != 0.0) {
        for (const char* form : {"%6.1f/%6.1f", "%6.0f/%6.0f", "%5.0f/%7.0f"}) {
            std::snprintf(text, sizeof text, form, direct, total);
            if (std::strlen(text) <= 13) break;
        }
    }
    write_field(51, false, "%-13.13s", text);
}

void status_navaids(int16_t count) {
    if (count == 0)
        status_flight();
    else
        write_field(67, false, "Navaids %4d", count);
}

uint16_t utc_minutes() {
    std::time_t now = clock_now();
    std::tm utc{};
    gmtime_r(&now, &utc);
    return uint16_t(utc.tm_hour * 60 + utc.tm_min);
}

char* hhmm(char* buffer, uint16_t minutes) {
    std::snprintf(buffer, 7, "%02d%02d", minutes / 60, minutes % 60);
    return buffer;
}
