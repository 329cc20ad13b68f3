// "Fetch weather": one round of METARs, TAFs and winds aloft, shown, saved and applied.
#include "planner/commands/fetch_weather.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "navdb/path.h"
#include "planner/commands/winds_command.h"
#include "planner/flight/flight_category.h"
#include "planner/flight/weather_fetch.h"
#include "planner/flight/weather_reports.h"
#include "planner/flight/winds_forecast.h"
#include "planner/route/display.h"
#include "planner/route/route_files.h"
#include "planner/screen/input.h"
#include "planner/screen/message.h"
#include "planner/screen/window.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"
#include "platform/break.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/terminal.h"

namespace {

// The most a saved reports file of ours may hold.
constexpr std::size_t WX_SAVED_MAX = 4 << 20;

constexpr int WIN_WIDTH = 80, WIN_HEIGHT = 22;
constexpr int TEXT_WIDTH = WIN_WIDTH - 2;
constexpr int ROWS = WIN_HEIGHT - 2;

// One line of the window; `cat` colours `cat_len` characters from `cat_at`.
struct shown_line {
    std::string text;
    wx_category cat = WX_CAT_NONE;
    int cat_at = 0, cat_len = 0;
};

// `text` in lines of the window's width, each after `indent` blanks.
void add_wrapped(std::vector<shown_line>& out, const std::string& text, int indent) {
    const std::size_t width = std::size_t(TEXT_WIDTH - indent);
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t n = text.size() - at;
        if (n > width) {
            n = width;
            std::size_t blank = text.rfind(' ', at + width);
            if (blank != std::string::npos && blank > at) n = blank - at;
        }
        out.push_back({std::string(std::size_t(indent), ' ') + text.substr(at, n)});
        at += n;
        while (at < text.size() && text[at] == ' ') ++at;
    }
}

std::vector<shown_line> report_lines(const wx_reports& r, const std::vector<std::string>& order,
                                     std::time_t now) {
    std::vector<shown_line> out;
    const std::vector<std::string> stations = wx_report_stations(r, order);
    for (const std::string& s : stations) {
        const wx_report* metar = wx_report_of(r.metars, s);
        const wx_report* taf = wx_report_of(r.tafs, s);
        wx_category cat = metar ? metar_category(metar->text) : WX_CAT_NONE;
        std::string head = s;
        head.resize(6, ' ');
        shown_line l;
        l.cat = cat;
        l.cat_at = int(head.size());
        std::string name = cat == WX_CAT_NONE ? "----" : wx_category_name(cat);
        l.cat_len = int(name.size());
        name.resize(6, ' ');
        head += name;
        head += metar ? "METAR " + wx_age_text(metar->time, now) + " old" : "no METAR";
        head += taf ? ", TAF " + wx_age_text(taf->time, now) + " old" : ", no TAF";
        l.text = head;
        out.push_back(l);
        if (metar) add_wrapped(out, metar->text, 2);
        if (taf) add_wrapped(out, taf->text, 2);
    }
    if (stations.empty()) out.push_back({"No reporting stations along the route"});
    return out;
}

void draw(window* w, const std::vector<shown_line>& lines, std::size_t top) {
    win_goto(w, 1, 1);
    win_clear_eos(w);
    for (int row = 0; row < ROWS && top + std::size_t(row) < lines.size(); ++row) {
        const shown_line& l = lines[top + std::size_t(row)];
        win_puts_at(w, 1, row + 1, l.text.c_str());
        if (l.cat == WX_CAT_NONE || mono_display) continue;
        for (int k = 0; k < l.cat_len; ++k)
            win_put_cell(w, 1 + l.cat_at + k, row + 1, uint8_t(l.text[std::size_t(l.cat_at + k)]),
                         wx_category_attr(l.cat));
    }
}

// Shows the lines until a key other than a scrolling one.
void show(const char* title, const std::vector<shown_line>& lines) {
    // The title says how to move through the window and how to leave it.
    const std::string titled = std::string(title) + " - arrows, PgUp/PgDn scroll; Esc closes";
    window* w = win_open_titled(1, 2, WIN_HEIGHT, WIN_WIDTH, 0, 4, titled.c_str());
    std::size_t top = 0;
    const std::size_t last_top = lines.size() > std::size_t(ROWS) ? lines.size() - ROWS : 0;
    for (;;) {
        draw(w, lines, top);
        int key = get_key();
        if (key == KEY_DOWN && top < last_top) {
            ++top;
        } else if (key == KEY_UP && top > 0) {
            --top;
        } else if (key == KEY_PGDN) {
            top = std::min(last_top, top + ROWS);
        } else if (key == KEY_PGUP) {
            top = top > std::size_t(ROWS) ? top - ROWS : 0;
        } else if (key != KEY_DOWN && key != KEY_UP) {
            break;
        }
    }
    win_close(w);
}

// The saved reports; false when there are none to read (a regular file only: a FIFO
// or a device in its place would hang the command).
bool read_file(const std::string& path, std::string& text) {
    return file_read_all(path, WX_SAVED_MAX, text) == FILE_READ_OK;
}

// Applies the bulletin to the route; a line saying what it did.
std::string apply_winds(const std::string& text, const windtemp_query& q) {
    winds_bulletin b;
    if (winds_bulletin_decode(text, b) != WB_OK)
        return "Winds aloft: the answer has no FT line, not applied";
    route_remove_computed();
    int given = winds_apply_bulletin(route_table, winds_forecast, b);
    return "Winds aloft (" + q.region + " " + q.level + ", " + q.fcst + " h) valid " +
           (b.valid.empty() ? "?" : b.valid) + " for use " + (b.for_use.empty() ? "?" : b.for_use) +
           ": given to " + std::to_string(given) + " of " + std::to_string(route_count) +
           " waypoints";
}

}  // namespace

std::string weather_reports_path() {
    std::string name = route_default_name();
    std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    if (name.empty()) name = "WEATHER";
    return build_path(name + ".WX", route_dir, ".WX");
}

const cmd_entry cmd_fetch_weather = {
    .name = "fetch-weather",
    .keys = {0, 0},
    .label = "Fetch weather",
    .exec = fetch_weather,
    .flags = CMD_CHANGES_ROUTE,
};

cmd_result fetch_weather() {
    if (route_count < 1) {
        error_box("No route: enter one first");
        return CMD_UNCHANGED;
    }
    window* wait = win_open_titled(20, 10, 3, 40, 0, 4, "Fetch weather");
    win_puts_at(wait, 1, 1, "Fetching weather... (Ctrl-C stops)");
    win_sync_cursor();
    term_flush();  // the requests may take a while: show the window now
    break_flag = 0;
    const std::time_t now = clock_now();
    route_remove_computed();
    std::vector<std::string> stations = route_weather_stations();
    weather_fetch_result got = weather_fetch(stations, route_windtemp_query(now), now);
    break_flag = 0;
    win_close(wait);

    std::vector<shown_line> lines;
    const std::string saved_path = weather_reports_path();
    if (!got.reached) {
        std::string text;
        wx_reports saved;
        std::string why = got.stopped ? "Stopped" : "No network";
        if (read_file(saved_path, text) && wx_reports_decode(text, saved)) {
            lines.push_back({why + ": the reports saved " + wx_utc_text(saved.fetched)});
            route_weather_reports = saved;
            for (const shown_line& l : report_lines(saved, stations, now)) lines.push_back(l);
        } else {
            lines.push_back({why + ": the weather service cannot be reached"});
            lines.push_back({"and no reports of this route were saved."});
        }
        for (const std::string& p : got.problems) add_wrapped(lines, p, 0);
        show("Weather (offline)", lines);
        return CMD_DONE;
    }

    lines.push_back({"Fetched " + wx_utc_text(now)});
    std::string error;
    if (!got.winds_text.empty()) {
        const std::string winds_path = build_path("WINDS.TXT", route_dir, ".TXT");
        if (!file_replace(winds_path, got.winds_text, &error)) add_wrapped(lines, error, 0);
        add_wrapped(lines, apply_winds(got.winds_text, got.query), 0);
    }
    for (const std::string& p : got.problems) add_wrapped(lines, p, 0);
    if (!got.reports.metars.empty() || !got.reports.tafs.empty()) {
        route_weather_reports = got.reports;
        if (!file_replace(saved_path, wx_reports_encode(got.reports), &error))
            add_wrapped(lines, error, 0);
    }
    for (const shown_line& l : report_lines(got.reports, stations, now)) lines.push_back(l);
    show("Weather", lines);
    return CMD_DONE;
}
