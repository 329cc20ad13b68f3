// The full-screen configuration editor ("Change configuration").
#include "planner/commands/config_editor.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "formats/config.h"
#include "planner/commands/config_command.h"
#include "planner/route/display.h"
#include "planner/screen/input.h"
#include "planner/screen/window.h"
#include "planner/state/route_table.h"

namespace {

constexpr int LEFT_ROWS = 21;      // parameters 0-20 in the left column
constexpr int RIGHT_X = 39;        // the right column's x
constexpr int VALUE_OFFSET = 25;   // value, and a text field, this far right of the name
constexpr int CURSOR_OFFSET = 27;  // where a yes/no answer is awaited
constexpr int FIELD_OFFSET = 31;   // an integer field
constexpr int INT_FIELD = 5;
constexpr int PROMPT_ROW = 22;

const char YES_NO_PROMPT[] = "ESC-exit, up/dn-next var, or Y/N";
const char ENTER_PROMPT[] = "ESC-exit, up/dn-next var, or enter";

int param_x(int i) {
    return i < LEFT_ROWS ? 1 : RIGHT_X;
}
int param_y(int i) {
    return i < LEFT_ROWS ? i + 1 : i - LEFT_ROWS + 1;
}

void prompt(window* w, const char* text) {
    win_goto(w, 1, PROMPT_ROW);
    win_clear_eol(w);
    if (text) win_puts(w, text);
}

// A typed decimal integer: optional sign and digits up to the first other character
// (no digits give 0), held within the 16 bits of the parameter.
int16_t parse_int(const char* text) {
    const char* p = text;
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    long value = 0;
    while (*p >= '0' && *p <= '9' && value <= 32768) value = value * 10 + (*p++ - '0');
    if (negative) value = -value;
    if (value > 32767) value = 32767;
    if (value < -32768) value = -32768;
    return int16_t(value);
}

bool is_leaving(int key) {
    return key == KEY_ESC || key == KEY_ALT_X || key == KEY_UP || key == KEY_DOWN;
}

}  // namespace

// Editor rows in the editor's order.
const config_param config_params[] = {
    {"Display route verbose", CFG_YES_NO, &config.verbose_display},
    {"Slant-range corr rqd", CFG_YES_NO, &config.slant_range_corr},
    {"Auto-route perf display", CFG_YES_NO, &config.autoroute_perf_display},
    {"Auto-route sanity", CFG_YES_NO, &config.autoroute_sanity},
    {"Auto-route use MAA", CFG_YES_NO, &config.autoroute_use_maa},
    {"Strip boundaries", CFG_YES_NO, &config.strip_boundaries},
    {"Auto-strip airways", CFG_YES_NO, &config.auto_strip_airways},
    {"Use MEA in strip", CFG_YES_NO, &config.use_mea_in_strip},
    {"ILS only on nearest", CFG_YES_NO, &config.ils_only_nearest},
    {"Minimum runway", CFG_INT, &config.min_runway},
    {"Show vertex count", CFG_YES_NO, &config.show_vertex_count},
    {"Force wpt distance", CFG_INT, &config.force_wpt_distance},
    {"Max to dest a/r", CFG_INT, &config.max_to_dest},
    {"Radar file", CFG_YES_NO, &config.radar_file},
    {"NDB's -- include", CFG_YES_NO, &config.include_ndb},
    {"H VOR -- include", CFG_YES_NO, &config.include_hvor},
    {"L VOR -- include", CFG_YES_NO, &config.include_lvor},
    {"T VOR -- include", CFG_YES_NO, &config.include_tvor},
    {"Intersections--include", CFG_YES_NO, &config.include_intersections},
    {"Use airways f/autoroute", CFG_YES_NO, &config.ar_use_airways},
    {"Use VOR's f/autoroute", CFG_YES_NO, &config.ar_use_vors},
    {"Use NDB's f/autoroute", CFG_YES_NO, &config.ar_use_ndbs},
    {"Strict VOR svc in a/r", CFG_YES_NO, &config.strict_vor_service},
    {"VOR table size in RNAV", CFG_INT, &config.vor_table_size},
    {"Default wind dir (true)", CFG_INT, &config.default_wind_dir},
    {"Default wind speed", CFG_INT, &config.default_wind_speed},
    {"Display version", CFG_INT_REDRAW, &config.current_page},
    {"N-number", -7, &config.n_number},
    {"", 0, nullptr},
};
static_assert(std::size(config_params) == CONFIG_PARAM_COUNT + 1);

void config_show_param(window* w, int i) {
    const config_param& p = config_params[i];
    const int x = param_x(i);
    const int y = param_y(i);
    win_puts_at(w, x, y, p.name);
    win_goto(w, x + VALUE_OFFSET, y);
    if (p.kind == CFG_YES_NO) {
        win_puts(w, *static_cast<uint8_t*>(p.value) ? "Y" : "N");
    } else if (p.kind == CFG_INT || p.kind == CFG_INT_REDRAW) {
        win_printf(w, "%-5d", *static_cast<int16_t*>(p.value));
    } else {
        // A text field may come from a file without its NUL: never read past it.
        const int size = -p.kind;
        const char* text = static_cast<const char*>(p.value);
        win_printf(w, "%-*.*s", size, int(strnlen(text, size_t(size))), text);
    }
}

int config_edit_param(window* w, int j) {
    const config_param& p = config_params[j];
    const int x = param_x(j);
    const int y = param_y(j);
    char field[8];

    if (p.kind == CFG_YES_NO) {
        prompt(w, YES_NO_PROMPT);
        for (;;) {
            win_goto(w, x + CURSOR_OFFSET, y);
            win_sync_cursor();
            int key = get_key();
            if (is_leaving(key)) {
                prompt(w, nullptr);
                return key;
            }
            uint8_t& value = *static_cast<uint8_t*>(p.value);
            if (key == 'Y' || key == 'y')
                value = 1;
            else if (key == 'N' || key == 'n')
                value = 0;
            else
                beep();
            config_show_param(w, j);
        }
    }

    prompt(w, ENTER_PROMPT);
    if (p.kind == CFG_INT || p.kind == CFG_INT_REDRAW) {
        for (;;) {
            int n = read_field(y, x + FIELD_OFFSET, INT_FIELD, field);
            if (n < 0) {
                win_puts_at(w, x + FIELD_OFFSET, y, "     ");
                prompt(w, nullptr);
                return field_key(field);
            }
            if (n == 0) continue;
            field[n] = '\0';
            int16_t& value = *static_cast<int16_t*>(p.value);
            value = parse_int(field);
            if (p.kind == CFG_INT_REDRAW) {
                page_changed = 1;
                // Only pages 0-4 exist; any other number shows the first page.
                if (&value == &current_page) value = int16_t(config_page());
            }
            config_show_param(w, j);
        }
    }

    const int size = -p.kind;
    for (;;) {
        int n = read_field(y, x + VALUE_OFFSET, size - 1, field);
        if (n < 0) {
            prompt(w, nullptr);
            config_show_param(w, j);  // the value again where the field's dots were
            return field_key(field);
        }
        if (n == 0) continue;
        char* value = static_cast<char*>(p.value);
        std::memset(value, 0, size_t(size));
        std::memcpy(value, field, size_t(n));
        config_show_param(w, j);
    }
}

namespace {

// The default wind is the wind of every waypoint that never got one of its own: those
// waypoints take the new default.
void apply_default_wind(int16_t old_dir, int16_t old_speed) {
    for (int i = 0; i < route_count; ++i) {
        waypoint& w = route_wpt[i];
        if (w.wind_dir == old_dir && w.wind_speed == old_speed) {
            w.wind_dir = default_wind_dir;
            w.wind_speed = default_wind_speed;
        }
    }
}

}  // namespace

const cmd_entry cmd_config_edit = {
    .name = "config-edit",
    .keys = {0, 0},
    .label = "Change configuration",
    .exec = config_edit,
    .flags = CMD_CHANGES_ROUTE | CMD_CHANGES_FLIGHT,
};

cmd_result config_edit() {
    page_changed = 0;
    const int16_t old_wind_dir = default_wind_dir, old_wind_speed = default_wind_speed;
    window* w = win_open_titled(1, 2, 24, 80, 1, 4, "Configuration parameters");
    if (!w) return CMD_UNCHANGED;
    for (int i = 0; i < CONFIG_PARAM_COUNT; ++i) config_show_param(w, i);

    int j = 0;
    for (;;) {
        int key = config_edit_param(w, j);
        if (key == KEY_ESC || key == KEY_ALT_X) break;
        if (key == KEY_UP)
            j = j > 0 ? j - 1 : 0;
        else if (key == KEY_DOWN)
            j = j < CONFIG_PARAM_COUNT - 1 ? j + 1 : CONFIG_PARAM_COUNT - 1;
        else
            beep();  // another key that leaves a field: stay on this parameter
    }
    win_close(w);
    // The log depends on the default wind: a change of it recomputes the route, which
    // also redraws the display.
    if (default_wind_dir != old_wind_dir || default_wind_speed != old_wind_speed) {
        apply_default_wind(old_wind_dir, old_wind_speed);
        return CMD_DONE;
    }
    if (page_changed) route_redraw(0);
    return CMD_UNCHANGED;
}
