#include "planner/exchange/exchange_route.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include "formats/version.h"
#include "geo/geodesy.h"
#include "navdb/data_cycle.h"
#include "navdb/navdb.h"
#include "planner/exchange/codecs.h"
#include "planner/routing/airway.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"
#include "platform/files.h"

namespace {

// The data cycle of the open database: the whole text after the data version in the
// version record's name ("2013.10", "NASR 2026-02-19").
std::string database_cycle() {
    nav_record rec;
    if (ap_find(rec, AP_VERSION_IDENT) != AP_FOUND) return "";
    std::string name(rec.name, sizeof rec.name);
    if (name.compare(0, AP_DATA_VERSION_LEN, AP_DATA_VERSION) != 0) return "";
    name = name.substr(AP_DATA_VERSION_LEN);
    std::size_t end = name.find_last_not_of(std::string(" \0", 2));
    return end == std::string::npos ? "" : name.substr(0, end + 1);
}

// The state code of waypoint i's database record and whether the record is published
// data; blanks and published for a point of the planner's own or one the database no
// longer holds. An identifier may name several records (the NDBs SB in California and
// Indiana), and a route loaded from its file points at the first of them: the record is
// the one of the identifier nearest the waypoint.
void record_facts(int i, xc_point& p) {
    p.state[0] = p.state[1] = ' ';
    p.published = true;
    const waypoint& w = route_wpt[i];
    if (xc_point_kind(w) == XC_USER) return;
    nav_record rec;
    if (route_db_record(rec, i) == AP_FOUND && rec.lat == w.lat && rec.lon == w.lon) {
        std::memcpy(p.state, rec.state, 2);
        p.published = (rec.flags & NAV_FLAG_NFDC) != 0;
        return;
    }
    double best = XC_MATCH_NM;
    for (const xc_candidate& c : xc_database_lookup(w.ident)) {
        double d = gc_distance(c.rec.lat, c.rec.lon, w.lat, w.lon);
        if (d <= best) {
            best = d;
            std::memcpy(p.state, c.rec.state, 2);
            p.published = (c.rec.flags & NAV_FLAG_NFDC) != 0;
        }
    }
}

std::string system_error(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

}  // namespace

void xc_route_cruise(uint16_t& altitude, float& tas) {
    altitude = operating_altitude;
    tas = true_airspeed;
    for (int i = 0; i < route_count; ++i) {
        if (route_wpt[i].alt_mark == 'D' && route_wpt[i].altitude > 0) {
            altitude = route_wpt[i].altitude;
            break;
        }
    }
    for (int i = 0; i + 1 < route_count; ++i) {
        if (route_wpt[i].tas_mark == 'D' && route_wpt[i].tas > 0) {
            tas = route_wpt[i].tas;
            break;
        }
    }
}

xc_plan xc_plan_of_route() {
    xc_plan plan;
    for (int i = 0; i < route_count; ++i) {
        xc_point p;
        p.wpt = route_wpt[i];
        record_facts(i, p);
        plan.points.push_back(p);
    }
    std::string name = route_name;
    // A route file's extension is no part of the plan's name.
    std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    plan.name = name;
    xc_route_cruise(plan.altitude, plan.tas);
    plan.cycle = xc_airac_cycle(database_cycle());
    plan.created = std::time(nullptr);
    return plan;
}

std::vector<xc_candidate> xc_database_lookup(const char ident[IDENT_LEN]) {
    std::vector<xc_candidate> found;
    for (int32_t recno : ap_find_all(ident)) {
        xc_candidate c;
        if (ap_read_recno(c.rec, recno) != 0 || c.rec.status == 'd') continue;
        c.ptr = ap_current_ptr();
        found.push_back(c);
    }
    return found;
}

bool xc_database_airway_exit(const std::string& airway, const xc_candidate& entry,
                             const char exit[IDENT_LEN], xc_candidate& found) {
    if (airway.empty() || airway.size() > AWY_NAME_LEN) return false;
    char name[AWY_NAME_LEN];
    std::memset(name, ' ', AWY_NAME_LEN);
    std::memcpy(name, airway.data(), airway.size());
    if (awy_find(name) == 0 || awy_fix_node_of(name, entry.ptr) == 0) return false;
    bool any = false;
    float best = 0;
    for (const xc_candidate& c : xc_database_lookup(exit)) {
        if (awy_fix_node_of(name, c.ptr) == 0) continue;
        float d = gc_distance(entry.rec.lat, entry.rec.lon, c.rec.lat, c.rec.lon);
        if (!any || d < best) {
            found = c;
            best = d;
            any = true;
        }
    }
    return any;
}

namespace {

void set_field(char* field, std::size_t width, const std::string& text) {
    std::memset(field, ' ', width);
    std::memcpy(field, text.data(), std::min(text.size(), width));
}

}  // namespace

int xc_route_from_import(const xc_import_result& in, std::vector<std::string>* notes) {
    if (in.points.size() > static_cast<std::size_t>(ROUTE_CAPACITY)) return 1;
    auto saved = std::make_unique<route_table_state>(route_table);
    const uint16_t saved_altitude = operating_altitude;
    const float saved_tas = true_airspeed;
    auto undo = [&] {
        route_table = *saved;
        operating_altitude = saved_altitude;
        true_airspeed = saved_tas;
        return 1;
    };
    // The plan's cruise altitude is the route's: each point takes it as it goes in.
    if (in.altitude > 0) operating_altitude = in.altitude;
    if (in.tas > 0) true_airspeed = in.tas;
    route_reset();
    for (const xc_import_point& p : in.points) {
        int after = route_count - 1;
        if (p.found) {
            if (route_insert_fix(p.fix.rec, after, p.fix.ptr) != 0) return undo();
            waypoint& w = route_wpt[after + 1];
            if (!p.via.empty() && p.via.size() <= sizeof w.via && after >= 0)
                set_field(w.via, sizeof w.via, p.via);
            continue;
        }
        if (route_open_slot(after) != 0) return undo();
        waypoint& w = route_wpt[after + 1];
        set_field(w.name, sizeof w.name, p.name);
        if (p.has_reference) {
            // A bearing and distance from a navaid: an RNAV point on it, as route entry
            // makes of "SFO090025".
            std::memcpy(w.ident, "-RNAV", IDENT_LEN);
            std::memcpy(w.fac, "RU ", 3);
            std::memcpy(w.ref_ident, p.reference.rec.ident, IDENT_LEN);
            std::memcpy(w.ref_fac, p.reference.rec.fac, 3);
            w.ref_var = p.reference.rec.var;
            w.radial = p.radial;
            w.ref_dist = p.distance;
            w.lat = p.lat;
            w.lon = p.lon;
        } else {
            std::memcpy(w.ident, "-LTLN", IDENT_LEN);
            std::memcpy(w.fac, "UW ", 3);
            w.lat = p.lat;
            w.lon = p.lon;
            route_set_model_variation(w);
        }
        route_finish_waypoint(after + 1);
    }
    // The plan's cruising speed stands in the legs, for a route saved before its log is
    // computed (routex).
    if (in.tas > 0)
        for (int i = 0; i + 1 < route_count; ++i)
            if (route_wpt[i].tas_mark == 'D') route_wpt[i].tas = in.tas;
    // An ICAO route names an airway by its entry and exit: the fixes between come from
    // the airway files, as route entry expands a leg.
    if (in.format == XC_ICAO) {
        for (int i = route_count - 1; i > 0; --i) {
            if (std::memcmp(route_wpt[i].via, VIA_DIRECT, sizeof route_wpt[i].via) == 0 ||
                xc_airway(route_wpt[i]).empty())
                continue;
            // A failed expansion may have taken the leg's end out: the leg stays as it was.
            auto before = std::make_unique<route_table_state>(route_table);
            int16_t rc = awy_expand(i - 1);
            if (rc != AWY_EXPANDED) route_table = *before;
            if (rc != AWY_EXPANDED && notes != nullptr)
                notes->push_back(
                    xc_field(route_wpt[i - 1].ident, IDENT_LEN) + " " + xc_airway(route_wpt[i]) +
                    " " + xc_field(route_wpt[i].ident, IDENT_LEN) + ": " + awy_expand_message(rc));
        }
    }
    route_cursor = 0;
    route_name[0] = '\0';
    return 0;
}

std::string xc_airac_cycle(const std::string& data_cycle) {
    if (data_cycle.size() == 4) {
        long day;
        return data_cycle_day(data_cycle, &day) ? data_cycle : "";
    }
    long day;
    if (!data_cycle_day(data_cycle, &day) || day < civil_day(1990, 1, 1)) return "";
    return airac_cycle_of_day(day);
}

bool xc_read_file(const std::string& path, std::string& bytes, std::string& error) {
    switch (file_read_all(path, XC_MAX_FILE_BYTES, bytes)) {
        case FILE_READ_OK:
            return true;
        case FILE_READ_OPEN:
            error = system_error("Unable to open", path);
            return false;
        case FILE_READ_TOO_LARGE:
            // The reason first: a message box may cut a long path.
            error = "Over " + std::to_string(XC_MAX_FILE_BYTES >> 20) +
                    " MB, too large for a flight plan: " + path;
            return false;
        default:
            error = system_error("Unable to read", path);
            return false;
    }
}

bool xc_write_file(const std::string& path, const std::string& bytes, std::string& error) {
    std::string reason;
    if (file_replace(path, bytes, &reason)) return true;
    error = "Unable to write " + reason;
    return false;
}
