// Loading route files into the route table, and the preferred routes.
#include "planner/route/route_files.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <vector>

#include "formats/route_file.h"
#include "navdb/navdb.h"
#include "navdb/path.h"
#include "planner/flight/navlog.h"
#include "planner/flight/wb_session.h"
#include "planner/route/display.h"
#include "planner/route/route_file_list.h"
#include "planner/route/route_history.h"
#include "planner/screen/input.h"
#include "planner/screen/status.h"
#include "planner/screen/window.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"
#include "platform/files.h"

static_assert(ROUTE_FILE_MAX_COUNT == ROUTE_CAPACITY);

namespace {

constexpr int NAME_LINE = 18;  // line of the route window that asks for the name
constexpr int NAME_LEN = 12;

// Up to 4 characters of an identifier, up to its first blank.
std::string ident_part(const waypoint& w) {
    std::string s;
    for (int i = 0; i < 4 && w.ident[i] != ' ' && w.ident[i] != '\0'; ++i) s += w.ident[i];
    return s;
}

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool same_fix(const nav_record& rec, const waypoint& w) {
    return std::memcmp(rec.ident, w.ident, 5) == 0 && rec.lat == w.lat && rec.lon == w.lon &&
           rec.status != 'd';
}

// The record pointer of a loaded waypoint: the record of its identifier at its position,
// since identifiers repeat in a large database (an NDB and a VORTAC both "ERI") and the
// airways and the route update must meet the one the route was made with. The first
// record of the identifier when none lies there (the database changed since), -1 when
// the identifier is unknown.
int16_t loaded_record_pointer(const waypoint& w) {
    nav_record rec;
    if (ap_find(rec, w.ident) != AP_FOUND) return -1;
    const int16_t first = ap_current_ptr();
    if (same_fix(rec, w)) return first;
    for (int32_t recno : ap_find_all(w.ident))
        if (ap_read_recno(rec, recno) == 0 && same_fix(rec, w)) return ap_current_ptr();
    return first;
}

}  // namespace

void route_install(const std::vector<waypoint>& wpts) {
    route_count = int16_t(wpts.size());
    route_cursor = 0;
    float fuel = 0.0f;
    ap_positions saved = ap_save_positions();
    for (int i = 0; i < route_count; ++i) {
        route_wpt[i] = wpts[std::size_t(i)];
        side_entry& s = route_side[i];
        s.mean_course = s.true_heading = s.mag_heading = -1.0f;
        s.wca = 0.0f;
        s.flags &= uint8_t(~SIDE_INSERTED);
        fuel += route_wpt[i].fuel;
        s.total_fuel = fuel;
        s.rec_ptr = loaded_record_pointer(route_wpt[i]);
    }
    ap_restore_positions(saved);
    for (int i = route_count; i < ROUTE_CAPACITY; ++i) route_blank_waypoint(i);
    // The wind correction of the leg ending at each point, from the stored course and
    // airspeed in the stored winds, so that the headings shown are those of the log.
    for (int i = 1; i < route_count; ++i) leg_wind_triangle(route_table, i - 1, route_side[i].wca);
}

void route_adopt_flight_params() {
    // The first point at cruise altitude, and the cruise leg of the longest time: its
    // fuel is its time at the cruise burn (a climb leg burns by the aircraft's climb).
    int altitude_point = -1, airspeed_point = -1, burn_leg = -1;
    for (int i = 0; i < route_count; ++i) {
        const waypoint& w = route_wpt[i];
        if (altitude_point < 0 && w.alt_mark == 'D') altitude_point = i;
        if (w.tas_mark != 'D') continue;
        if (airspeed_point < 0) airspeed_point = i;
        if (i + 1 < route_count && w.ete > 0 && w.ete != NAVLOG_NO_TIME &&
            route_wpt[i + 1].fuel > 0.0f && (burn_leg < 0 || w.ete > route_wpt[burn_leg].ete))
            burn_leg = i;
    }
    if (altitude_point >= 0) operating_altitude = route_wpt[altitude_point].altitude;
    if (airspeed_point >= 0 && route_wpt[airspeed_point].tas > 0.0f)
        true_airspeed = route_wpt[airspeed_point].tas;
    if (burn_leg >= 0) {
        // The fuel is stored in single precision: the burn is taken to a thousandth.
        double burn = double(route_wpt[burn_leg + 1].fuel) * 3600.0 / route_wpt[burn_leg].ete;
        cruise_fuel_burn = float(std::round(burn * 1000.0) / 1000.0);
    }
    status_altitude();
}

namespace {

// The question with the path cut at its front so that the box fits the screen.
std::string offer_question(const std::string& path) {
    constexpr std::size_t room = 80 - 4 - (sizeof "Preferred route  exists.  Use it?" - 1);
    std::string shown = path.size() <= room ? path : "..." + path.substr(path.size() - room + 3);
    return "Preferred route " + shown + " exists.  Use it?";
}

}  // namespace

bool route_ask_name(const char* prompt, int x, std::string& name, const char* hint) {
    if (!route_window) return false;
    win_goto(route_window, 1, NAME_LINE);
    win_clear_eol(route_window);
    if (hint) win_puts_at(route_window, x + NAME_LEN + 2, NAME_LINE, hint);
    win_goto(route_window, 1, NAME_LINE);
    win_puts(route_window, prompt);
    char buffer[NAME_LEN + 1] = {};
    int typed = read_field(NAME_LINE, x, NAME_LEN, buffer);
    win_goto(route_window, 1, NAME_LINE);
    win_clear_eol(route_window);
    if (typed < 0) return false;
    name.assign(buffer, std::size_t(typed));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return true;
}

std::string route_ends_name() {
    if (route_count <= 0) return {};
    return ident_part(route_wpt[0]) + ident_part(route_wpt[route_count - 1]);
}

std::string route_default_name() {
    if (route_name[0]) return route_name;
    std::string ends = route_ends_name();
    return ends.empty() ? ends : ends + ".ROU";
}

std::string route_file_path(const std::string& name) {
    return build_path(upper(name), route_dir, ".ROU");
}

int16_t route_load(std::FILE* file) {
    std::vector<waypoint> wpts;
    int result;
    if (!file) {
        std::string name;
        if (!route_ask_name("Name:", 7, name, ROUTE_LIST_HINT) || name.empty()) return 1;
        if (name == ROUTE_LIST_KEY && !route_pick_file(name)) return 1;
        char previous[sizeof route_name];
        std::memcpy(previous, route_name, sizeof route_name);
        name = upper(name).substr(0, NAME_LEN);
        std::memcpy(route_name, name.c_str(), name.size() + 1);
        status_route();
        result = route_file_load(route_file_path(name), wpts);
        if (result != RF_OK && result != RF_OPEN) {
            // The file is there but is no route: keep the whole route as it was.
            std::memcpy(route_name, previous, sizeof route_name);
            status_route();
        }
    } else {
        result = route_file_read(file, wpts);
    }
    if (result != RF_OK) {
        error_box(route_file_message(result));
        return 1;
    }
    route_install(wpts);
    if (!file) {
        // A route of its own file flies as it was planned, and is what the disk holds.
        route_adopt_flight_params();
        route_mark_clean();
    }
    route_redraw(0);
    if (!file)  // the loading comes back with a route loaded by name
        if (std::string e = wb_loading_restore(route_file_path(route_name)); !e.empty())
            error_box(e.c_str());
    return 0;
}

int16_t offer_preferred(std::FILE* file, const std::string& name) {
    if (!ask_yes_no(offer_question(name).c_str())) {
        std::fclose(file);
        return 0;
    }
    int16_t loaded = route_load(file);
    std::fclose(file);
    if (loaded != 0) return 0;
    for (int i = 0; i < route_count; ++i) {
        waypoint& p = route_wpt[i];
        if (p.alt_mark == 'D' || p.alt_mark == 'C') p.altitude = operating_altitude;
    }
    return 1;
}

int16_t preferred_route() {
    std::string base = build_path(route_ends_name() + ".P", route_dir, "");
    for (const std::string& path : {base + (operating_altitude > 17999 ? "H" : "L"), base}) {
        std::FILE* f = file_open(path.c_str(), "rb");
        if (f && offer_preferred(f, path)) return 1;
    }
    return 0;
}
