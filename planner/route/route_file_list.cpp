// The list of route files.
#include "planner/route/route_file_list.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "formats/route_file.h"
#include "planner/screen/input.h"
#include "planner/screen/window.h"
#include "planner/state/flight_params.h"

namespace {

constexpr int LIST_ROWS = 15;  // lines shown at a time
constexpr int LIST_WIDTH = 62;

// The length test must come first: size() - 4 would wrap around for a shorter name. Case is
// ignored, so "trip.rou" passes as well as "TRIP.ROU".
bool has_route_extension(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext) c = char(std::toupper(static_cast<unsigned char>(c)));
    return ext == ".ROU";
}

std::string ident_text(const waypoint& w) {
    // The length is given explicitly, so the field needs no terminating NUL; the padding is
    // stripped from the end afterwards.
    std::string s(w.ident, sizeof w.ident);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

// The directory part of the route directory prefix, and the start every name has there.
void split_prefix(std::string& dir, std::string& start) {
    const std::string prefix = route_dir;
    // A prefix "routes/ab" gives directory "routes/" and start "ab"; "ab" alone gives "." and
    // "ab"; "routes/" leaves the start empty, which every name matches.
    const auto slash = prefix.rfind('/');
    dir = slash == std::string::npos ? "." : prefix.substr(0, slash + 1);
    start = slash == std::string::npos ? prefix : prefix.substr(slash + 1);
}

}  // namespace

std::vector<route_file_info> route_file_infos() {
    std::vector<route_file_info> list;
    std::string dir, start;
    split_prefix(dir, start);
    // With an error code nothing is thrown here: a directory that cannot be opened gives an empty
    // list, and a failed step ends the loop with the files gathered so far.
    std::error_code error;
    for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end;
         it.increment(error)) {
        const std::string file = it->path().filename().string();
        if (!has_route_extension(file) || file.compare(0, start.size(), start) != 0) continue;
        std::vector<waypoint> wpts;
        if (route_file_load(it->path().string(), wpts) != RF_OK) continue;
        route_file_info info;
        // The start is cut off but the extension stays: with start "ab", "abtrip.rou" is listed as
        // "trip.rou".
        info.name = file.substr(start.size());
        if (!wpts.empty()) {
            info.from = ident_text(wpts.front());
            info.to = ident_text(wpts.back());
        }
        // The last point's distance is not counted, and a distance that is not finite is skipped
        // because it would spoil the whole sum. Writing i + 1 < size() also keeps an empty route
        // out of the loop.
        for (std::size_t i = 0; i + 1 < wpts.size(); ++i)
            if (std::isfinite(wpts[i].distance)) info.distance += wpts[i].distance;
        struct stat st {};
        if (::stat(it->path().c_str(), &st) == 0) info.date = st.st_mtime;
        list.push_back(std::move(info));
    }
    std::sort(list.begin(), list.end(),
              [](const route_file_info& a, const route_file_info& b) { return a.name < b.name; });
    return list;
}

std::string route_file_line(const route_file_info& info) {
    char date[16] = "";
    std::tm local{};
    if (info.date != 0 && localtime_r(&info.date, &local))
        std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    char line[96];
    // Precisions cut long texts as widths pad short ones, so the columns line up. A dated line
    // takes 52 characters while the distance fits its 8, within LIST_WIDTH.
    std::snprintf(line, sizeof line, "%-16.16s %-5.5s %-5.5s %8.1f nm  %s", info.name.c_str(),
                  info.from.c_str(), info.to.c_str(), info.distance, date);
    return line;
}

// Only Enter sets `name` and returns true; on every other way out it is left untouched.
bool route_pick_file(std::string& name) {
    const std::vector<route_file_info> list = route_file_infos();
    if (list.empty()) {
        error_box((ROUTE_LIST_EMPTY + std::string(*route_dir ? route_dir : "the current directory"))
                      .c_str());
        return false;
    }
    const int n = int(list.size());
    const int rows = std::min(n, LIST_ROWS);
    window* w = win_open_titled(9, 4, rows + 2, LIST_WIDTH, 1, 4, "Route files");
    if (!w) return false;
    win_show(w);
    // `top` is the first file shown and `s` the selected one; top <= s < top + rows holds at each
    // draw.
    int top = 0, s = 0;
    auto draw = [&] {
        win_clear(w);
        for (int k = 0; k < rows && top + k < n; ++k)
            win_puts_at(w, 1, k + 1, route_file_line(list[std::size_t(top + k)]).c_str());
        // The highlight call takes no row, so the cursor must be put on the selected line first.
        win_goto(w, 1, s - top + 1);
        win_hilite_line(w);
    };
    draw();
    for (;;) {
        int key = get_key_or_break();
        int to = s;
        switch (key) {
            case KEY_UP:
                to = s - 1;
                break;
            case KEY_DOWN:
                to = s + 1;
                break;
            case KEY_PGUP:
                to = s - rows;
                break;
            case KEY_PGDN:
                to = s + rows;
                break;
            case KEY_HOME:
                to = 0;
                break;
            case KEY_END:
                to = n - 1;
                break;
            case KEY_ENTER:
                name = list[std::size_t(s)].name;
                win_close(w);
                return true;
            case KEY_ESC:
            case KEY_CTRL_C:
                win_close(w);
                return false;
            default:
                beep();
                continue;
        }
        // With 20 files and 15 rows, PgDn from 10 asks for 25 and gets 19; top then becomes 19 -
        // 15 + 1 = 5.
        to = std::clamp(to, 0, n - 1);
        if (to == s) continue;
        s = to;
        if (s < top) top = s;
        if (s >= top + rows) top = s - rows + 1;
        draw();
    }
}
