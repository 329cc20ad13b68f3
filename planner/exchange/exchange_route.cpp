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
    plan.altitude = operating_altitude;
    plan.tas = true_airspeed;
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

int xc_route_from_import(const xc_import_result& in) {
    if (in.points.size() > static_cast<std::size_t>(ROUTE_CAPACITY)) return 1;
    auto saved = std::make_unique<route_table_state>(route_table);
    route_reset();
    for (const xc_import_point& p : in.points) {
        if (p.computed) continue;  // the navigation log puts its own back
        int after = route_count - 1;
        if (p.found) {
            if (route_insert_fix(p.fix.rec, after, p.fix.ptr) != 0) {
                route_table = *saved;
                return 1;
            }
            continue;
        }
        if (route_open_slot(after) != 0) {
            route_table = *saved;
            return 1;
        }
        waypoint& w = route_wpt[after + 1];
        std::memcpy(w.ident, "-LTLN", IDENT_LEN);
        std::memcpy(w.fac, "UW ", 3);
        std::size_t n = std::min(p.name.size(), sizeof w.name);
        std::memset(w.name, ' ', sizeof w.name);
        std::memcpy(w.name, p.name.data(), n);
        w.lat = p.lat;
        w.lon = p.lon;
        route_set_model_variation(w);
        route_finish_waypoint(after + 1);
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
    std::FILE* f = file_open(path.c_str(), "rb");
    if (f == nullptr) {
        error = system_error("Unable to open", path);
        return false;
    }
    bytes.clear();
    char buffer[65536];
    std::size_t n;
    // Reading stops past the import's limit: a huge file is refused without being held.
    while (bytes.size() <= XC_MAX_FILE_BYTES && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.append(buffer, n);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        error = system_error("Unable to read", path);
        return false;
    }
    if (bytes.size() > XC_MAX_FILE_BYTES) {
        bytes.clear();
        // The reason first: a message box may cut a long path.
        error = "Over " + std::to_string(XC_MAX_FILE_BYTES >> 20) +
                " MB, too large for a flight plan: " + path;
        return false;
    }
    return true;
}

bool xc_write_file(const std::string& path, const std::string& bytes, std::string& error) {
    std::string reason;
    if (file_replace(path, bytes, &reason)) return true;
    error = "Unable to write " + reason;
    return false;
}
