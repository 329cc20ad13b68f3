// Status line fields and the planner's allocation routine.
#include "planner/screen/status.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "formats/version.h"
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

void show_title(const char* suffix) {
    std::snprintf(title_text, sizeof title_text, "ZELM V%s %s-- %s", PROGRAM_VERSION, MAKER_NOTICE,
                  suffix ? suffix : "");
    if (title_window) win_set_title(title_window, title_text);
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
        write_field(67, true, "%s", "");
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
