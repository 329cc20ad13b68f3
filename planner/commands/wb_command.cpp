// The weight-and-balance form and its envelope chart.
#include "planner/commands/wb_command.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "planner/flight/aircraft.h"
#include "planner/flight/wb_report.h"
#include "planner/flight/wb_session.h"
#include "planner/output/wb_chart.h"
#include "planner/route/route_files.h"
#include "planner/screen/input.h"
#include "planner/screen/window.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"
#include "platform/files.h"
#include "platform/graphics/png.h"
#include "platform/graphics/show.h"

namespace {

// Runs the loading form as a loop: each pass makes a fresh view from the shared wb_session,
// redraws the whole form and acts on one key. The key handlers change only the session's loading,
// and the next pass shows the result. wb_reload has to succeed before the stations are used, and
// the loading is written to disk only after Esc has ended the loop.
constexpr int FORM_ROWS = 21;  // report lines; the row below holds the keys
constexpr int KEYS_ROW = 22;
constexpr int FIELD_LEN = 7;
constexpr char KEYS_TEXT[] = "1-9 load a station   P fuel from the plan   G envelope   Esc leave";

// A mono display cannot show the red used for figures beyond a limit, so it gets an attribute of
// its own.
uint8_t warning_attr() {
    return mono_display ? 0x8F : 0x4F;
}

void draw(window* w, const wb_view& v) {
    win_clear(w);
    const auto lines = wb_report(wb_session.aircraft, v.load, v.result, v.fuel);
    // Report lines after the 21st are not drawn, which keeps row 22 free for the keys and for the
    // load prompt.
    for (int i = 0; i < int(lines.size()) && i < FORM_ROWS; ++i) {
        const std::string text = lines[std::size_t(i)].text.substr(0, 78);
        win_puts_at(w, 1, i + 1, text.c_str());
        if (!lines[std::size_t(i)].warn) continue;
        // A line with a warning is written a second time, cell by cell over the plain text, to
        // give it the warning attribute.
        for (int k = 0; k < int(text.size()); ++k)
            win_put_cell(w, k + 1, i + 1, uint8_t(text[std::size_t(k)]), warning_attr());
    }
    win_puts_at(w, 1, KEYS_ROW, KEYS_TEXT);
}

// A load typed for station s; false when the field was left or held no load.
bool ask_load(window* w, int s, double& value) {
    const wb_station& st = wb_session.aircraft.stations[std::size_t(s)];
    std::string prompt =
        st.label + (st.tank ? ", " + wb_session.aircraft.fuel_unit : ", lb") + ": ";
    win_goto(w, 1, KEYS_ROW);
    win_clear_eol(w);
    win_puts_at(w, 1, KEYS_ROW, prompt.c_str());
    char field[FIELD_LEN + 1] = {};
    // The prompt starts in column 1, so the field begins right behind it: a prompt of 12
    // characters puts it in column 13.
    const int n = read_field(KEYS_ROW, int(prompt.size()) + 1, FIELD_LEN, field);
    if (n <= 0) return false;
    std::string text(field, std::size_t(n));
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    while (*end == ' ') ++end;
    // The number has to fill the field apart from trailing blanks, so "12x" is refused at the x.
    // strtod also accepts "inf" and "nan"; isfinite turns those away.
    if (*end != '\0' || errno != 0 || !std::isfinite(value) || value < 0) {
        error_box(("Not a load: " + text).c_str());
        return false;
    }
    // No station holds more than the whole aircraft may weigh: such a figure is a slip
    // of the keys, and its weights would burst the form's columns.
    const wb_aircraft& a = wb_session.aircraft;
    // A tank's load is typed in fuel units and weighed only for this check: 50 units at a density
    // of 6 count as 300 lb. The caller still gets the 50. A max_ramp of 0 leaves the load
    // unchecked.
    const double pounds = st.tank ? value * a.fuel_density : value;
    if (a.max_ramp > 0 && pounds > a.max_ramp) {
        char max[16];
        std::snprintf(max, sizeof max, "%.0f", a.max_ramp);
        error_box(("Not a load: " + text + " (above the " + max + " lb max ramp)").c_str());
        return false;
    }
    return true;
}

// The tanks keep what the plan gave them when one of them is typed.
void fix_tanks(const wb_view& v) {
    // Once the tanks hold typed loads there is nothing to copy, and copying would serve no
    // purpose.
    if (!wb_session.loading.fuel_from_plan) return;
    const auto& stations = wb_session.aircraft.stations;
    for (std::size_t i = 0; i < stations.size(); ++i)
        if (stations[i].tank) wb_session.loading.load[stations[i].key] = v.load[i];
    wb_session.loading.fuel_from_plan = false;
}

void show_envelope(const wb_view& v) {
    uint8_t* saved = screen_save();
    // The canvas lives on the heap and is freed when the function returns.
    auto c = std::make_unique<canvas>();
    const wb_aircraft& a = wb_session.aircraft;
    std::string title =
        (a.description.empty() ? std::string(aircraft.description) : a.description) +
        (v.result.ok ? " -- within limits" : " -- OUT OF LIMITS");
    wb_chart_draw(*c, a, v.result, title);
    // A failed write does not stop the display: the chart is still shown, with the error as its
    // caption.
    std::string error = gr_write_png(*c, CHART_WB_PNG);
    std::string caption = error.empty() ? std::string("Chart written to ") + CHART_WB_PNG : error;
    gr_show_and_wait(*c, caption + " -- any key to return");
    screen_restore(saved);
}

// The loading goes beside the route's file, when the route has been saved as one.
void keep_with_route() {
    if (route_name[0] == '\0') return;
    const std::string path = route_file_path(route_name);
    std::error_code ec;
    // With the error_code argument exists does not throw; a path that cannot be examined counts as
    // no file, and nothing is saved.
    if (!std::filesystem::exists(file_resolve(path), ec)) return;
    const std::string error = wb_loading_save(path);
    if (!error.empty()) error_box(error.c_str());
}

}  // namespace

const cmd_entry cmd_weight_balance = {
    .name = "weight-and-balance",
    .keys = {0, 0},
    .label = "Weight and balance",
    .exec = weight_balance,
    .flags = CMD_CHANGES_NOTHING,
};

cmd_result weight_balance() {
    if (!wb_reload()) {
        const std::string text =
            !wb_session.error.empty()
                ? wb_session.error
                : std::string("No weight and balance: no ") + aircraft_name + ".wb in NAV_FILES";
        error_box(text.substr(0, 76).c_str());
        return CMD_UNCHANGED;
    }
    // The window keeps a pointer to its title: it must outlive the window.
    static std::string title;
    title = "Weight and balance";
    if (!wb_session.aircraft.description.empty())
        title += ": " + wb_session.aircraft.description.substr(0, 50);
    window* w = win_open_titled(1, 2, 24, 80, 1, 4, title.c_str());
    if (!w) return CMD_UNCHANGED;
    const int stations = int(wb_session.aircraft.stations.size());
    for (;;) {
        wb_view v;
        wb_current_view(v);
        draw(w, v);
        const int key = get_key();
        if (key == KEY_ESC) break;
        // Digits map straight to station indexes: with four stations '1' to '4' are taken, and '3'
        // selects index 2.
        if (key >= '1' && key < '1' + stations) {
            const int s = key - '1';
            double value = 0;
            // Going round again redraws the form, which puts the key line back over the prompt.
            if (!ask_load(w, s, value)) continue;
            const wb_station& st = wb_session.aircraft.stations[std::size_t(s)];
            // This comes before the typed load is stored: it copies the shown figures of all
            // tanks, so in the other order it would overwrite the new one.
            if (st.tank) fix_tanks(v);
            // Loads are stored under the station's key, not its position in the list.
            wb_session.loading.load[st.key] = value;
        } else if (key == 'P' || key == 'p') {
            wb_session.loading.fuel_from_plan = true;
        } else if (key == 'G' || key == 'g' || key == KEY_ALT_G) {
            show_envelope(v);
        } else {
            beep();
        }
    }
    win_close(w);
    keep_with_route();
    return CMD_UNCHANGED;
}
