// The flight parameter questions of Alt-A and Alt-T.
#include "planner/commands/questions.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "planner/flight/aircraft.h"
#include "planner/screen/input.h"
#include "planner/screen/status.h"
#include "planner/screen/window.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"

namespace {

// The question window over the route display.
window* open_question() {
    window* w = win_open(20, 10, 5, 50, 4, 4);
    if (w) win_show(w);
    return w;
}

// Asks `question` at the window's first line and reads `length` characters from
// column x into `answer` (length + 1 bytes), NUL-terminated. Returns the count typed,
// 0 for Esc or Enter alone.
int ask(window* w, const char* question, int x, int length, char* answer) {
    win_puts_at(w, 1, 1, question);
    int n = read_field(1, x, length, answer);
    // A leaving key gives a negative count; making it 0 keeps the index below valid and lets
    // callers treat it as an empty answer.
    if (n < 0) n = 0;
    answer[n] = '\0';
    return n;
}

// Asks `question` (a format with the current value) and reads 4 characters from column
// 27 into `value` until the answer is empty or a number above 0.
// Asks a value above 0 and at most `most`; `too_high` formats the refusal of a higher
// one with `most`.
void ask_speed_or_burn(const char* question, const char* refusal, float& value,
                       float most = INFINITY, const char* too_high = nullptr) {
    window* w = open_question();
    if (!w) return;
    for (;;) {
        char text[48];
        std::snprintf(text, sizeof text, question, double(value));
        char answer[6];
        if (ask(w, text, 27, 4, answer) == 0) break;
        float v;
        if (parse_decimal(answer, v) && v > 0.0f && v <= most) {
            value = v;
            break;
        }
        if (too_high && parse_decimal(answer, v) && v > most) {
            char text_high[64];
            std::snprintf(text_high, sizeof text_high, too_high, double(most));
            error_box(text_high);
            continue;
        }
        error_box(refusal);
    }
    win_close(w);
}

const char* skip_blanks(const char* text) {
    while (*text == ' ') ++text;
    return text;
}

// True when only blanks follow.
bool at_end(const char* text) {
    return *skip_blanks(text) == '\0';
}

}  // namespace

bool parse_feet(const char* text, uint16_t& value) {
    text = skip_blanks(text);
    // At least one digit is needed here, which also turns away an empty text and a sign.
    if (!std::isdigit(static_cast<unsigned char>(*text))) return false;
    unsigned long n = 0;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
        n = n * 10 + unsigned(*text - '0');
        // Tested after each digit, so n cannot pass 655359 and never overflows, however long the
        // text: 65535 is taken, 65536 refused.
        if (n > 65535) return false;
    }
    if (!at_end(text)) return false;
    value = static_cast<uint16_t>(n);
    return true;
}

bool parse_decimal(const char* text, float& value) {
    text = skip_blanks(text);
    // The loop moves text to the end of the number, so its beginning is kept for strtof.
    const char* start = text;
    int digits = 0, points = 0;
    for (; *text != '\0' && *text != ' '; ++text) {
        if (std::isdigit(static_cast<unsigned char>(*text)))
            ++digits;
        else if (*text == '.' && points == 0)
            ++points;
        else
            return false;
    }
    // One digit on either side of the point is enough: "118." and ".5" pass, "." does not. The
    // loop has already refused signs, exponents and a second point, some of which strtof would
    // accept.
    if (digits == 0 || !at_end(text)) return false;
    float v = std::strtof(start, nullptr);
    // A long run of digits can overflow to infinity, which is refused with value left untouched.
    if (!std::isfinite(v)) return false;
    value = v;
    return true;
}

void ask_altitude(const uint16_t* preset) {
    if (preset) {
        operating_altitude = *preset;
    } else if (window* w = open_question()) {
        for (;;) {
            char question[48];
            std::snprintf(question, sizeof question, "Operating altitude<%u>?  ",
                          unsigned(operating_altitude));
            char answer[8];
            if (ask(w, question, 28, 6, answer) == 0) break;
            uint16_t feet;
            // The limit comes from the aircraft, and both the test and the refusal text use this
            // one value.
            const uint16_t most = aircraft_max_altitude();
            if (parse_feet(answer, feet) && feet <= most) {
                operating_altitude = feet;
                break;
            }
            char refusal[64];
            std::snprintf(refusal, sizeof refusal, "Altitude is whole feet, 0 to %u",
                          unsigned(most));
            error_box(refusal);
        }
        win_close(w);
    }
    // Runs after a preset, an answer or an empty answer alike; waypoints with a mark other than
    // 'D' or 'C' keep their own altitude.
    for (int i = 0; i < route_count; ++i) {
        waypoint& p = route_wpt[i];
        if (p.alt_mark == 'D' || p.alt_mark == 'C') p.altitude = operating_altitude;
    }
}

float suggested_tas() {
    // Adds 1.9 knots per 1000 feet above the aircraft's cruise altitude and takes off as much
    // below it. With 120 knots at 8000 feet, 10000 feet gives 2 * 1.9 + 120 = 123.8, and 6000 feet
    // gives 116.2.
    return (float(operating_altitude) - aircraft.cruise_altitude) / 1000.0f * 1.9f +
           aircraft.cruise_tas;
}

void ask_tas(int32_t flag) {
    if (flag == 0) {
        true_airspeed = suggested_tas();
        ask_speed_or_burn("True airspeed(TAS)<%.0f>? ", "TAS is knots above 0, as 118 or 95.5",
                          true_airspeed, aircraft_max_tas(aircraft),
                          "TAS above %.0f kt is not plausible for this aircraft");
    }
}

void ask_fuel_burn(int32_t flag) {
    if (flag == 0)
        ask_speed_or_burn("Cruise fuel burn<%.0f>? ", "Fuel burn is fuel per hour above 0, as 8.4",
                          cruise_fuel_burn, aircraft_max_burn(aircraft),
                          "A burn above %.1f an hour is not plausible for this aircraft");
}

// The altitude gives the 'D' and 'C' waypoints their altitude: the route changes too.
const cmd_entry cmd_flight_parameters = {
    .name = "flight-parameters",
    .keys = {KEY_ALT_A, 0},
    .label = nullptr,
    .exec = ask_flight_parameters,
    .flags = CMD_CHANGES_ROUTE | CMD_CHANGES_FLIGHT,
};
const cmd_entry cmd_set_tas = {
    .name = "set-tas",
    .keys = {KEY_ALT_T, 0},
    .label = "Set TAS",
    .exec = ask_tas_command,
    .flags = CMD_CHANGES_FLIGHT,
};

cmd_result ask_flight_parameters() {
    ask_altitude(nullptr);
    status_altitude();
    ask_tas(0);
    ask_fuel_burn(0);
    return CMD_DONE;
}

cmd_result ask_tas_command() {
    ask_tas(0);
    return CMD_DONE;
}
