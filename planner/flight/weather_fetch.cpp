// Stations along the route, the three requests of a weather round, forecast winds.
#include "planner/flight/weather_fetch.h"

#include <cstdlib>
#include <cstring>
#include <span>

#include "geo/geodesy.h"
#include "navdb/navdb.h"
#include "net/http_get.h"
#include "net/net_env.h"
#include "planner/fixes/wx_station.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"

namespace {

std::string ident_of(const char ident[5]) {
    std::string s(ident, strnlen(ident, 5));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// An identifier the data service knows: letters and digits, 3 or 4 of them.
bool station_ident(const std::string& s) {
    if (s.size() < 3 || s.size() > 4) return false;
    for (char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

void add_unique(std::vector<std::string>& list, const std::string& s) {
    if (!station_ident(s)) return;
    for (const std::string& have : list)
        if (have == s) return;
    list.push_back(s);
}

// The service knows a station by its ICAO identifier. The station list gives a station of
// the contiguous US without an airport record of its own by its three-letter name (HGT,
// Fort Hunter Liggett), which is KHGT to the service.
std::string service_ident(const nav_record& station) {
    std::string s = ident_of(station.ident);
    const double lat = station.lat / 3600000.0, west = station.lon / 3600000.0;
    const bool contiguous_us = lat > 24 && lat < 50 && west > 66 && west < 125.5;
    if (s.size() == 3 && station_ident(s) && contiguous_us) s.insert(0, "K");
    return s;
}

// The bulletin's name of a station: "OAK" for KOAK.
std::string bulletin_name(const char ident[5]) {
    std::string s = ident_of(ident);
    if (s.size() == 4 && s[0] == 'K') s.erase(0, 1);
    return s;
}

http_options weather_options() {
    http_options o;
    o.max_bytes = 4u << 20;
    o.low_speed_time = 20;
    o.use_cache = true;
    o.tries = 2;  // one retry: a 429 waits a minute, which Ctrl-C cuts short
    return o;
}

}  // namespace

wx_reports route_weather_reports;

namespace {

// The nearest station of the station lists' search; none without an open database.
int wx_scan_nearest(nav_record& record, int32_t lat, int32_t lon, uint8_t mask,
                    const std::function<bool(const nav_record&)>& accept = nullptr) {
    if (ap_mode() == AP_CLOSED) return 0;
    return nearest_wx_station_if(record, lat, lon, mask, accept);
}

}  // namespace

std::vector<std::string> route_weather_stations() {
    std::vector<std::string> list;
    if (route_count <= 0) return list;
    const waypoint& from = route_wpt[0];
    const waypoint& to = route_wpt[route_count - 1];
    if (from.fac[0] == 'A') add_unique(list, ident_of(from.ident));
    if (to.fac[0] == 'A') add_unique(list, ident_of(to.ident));
    for (int i = 0; i < route_count; ++i) {
        for (uint8_t product : {NAV_WX_SA, NAV_WX_FT}) {
            nav_record station;
            if (wx_scan_nearest(station, route_wpt[i].lat, route_wpt[i].lon, product))
                add_unique(list, service_ident(station));
        }
    }
    return list;
}

windtemp_query route_windtemp_query(std::time_t now) {
    double lat = 39, lon = -98;  // the middle of the contiguous US without a route
    if (route_count > 0) {
        const waypoint& a = route_wpt[0];
        const waypoint& b = route_wpt[route_count - 1];
        lat = (double(a.lat) + double(b.lat)) / 2 / 3600000.0;
        lon = -(double(a.lon) + double(b.lon)) / 2 / 3600000.0;  // west positive in the table
    }
    return windtemp_query_for(lat, lon, operating_altitude, now, now);
}

weather_fetch_result weather_fetch(const std::vector<std::string>& stations,
                                   const windtemp_query& query, std::time_t now) {
    weather_fetch_result r;
    r.query = query;
    r.reports.fetched = now;
    const std::string base = weather_base_url();
    const http_options options = weather_options();
    std::string ids;
    for (const std::string& s : stations) ids += (ids.empty() ? "" : ",") + s;

    auto one = [&](const char* what, const std::string& url, std::string& body) {
        if (r.stopped) return false;
        http_result h = http_get(url, options);
        if (h.status != 0) r.reached = true;
        if (h.outcome == HTTP_STOPPED) r.stopped = true;
        if (h.outcome == HTTP_OK) {
            body = std::move(h.body);
            return true;
        }
        if (h.outcome == HTTP_NO_DATA) return true;
        r.problems.push_back(std::string(what) + ": " + h.message);
        return false;
    };
    std::string body;
    if (!ids.empty()) {
        std::string q = "?ids=" + url_escape(ids) + "&format=json";
        if (one("METAR", base + "/metar" + q + "&hours=3", body) &&
            !wx_reports_from_json(body, false, r.reports.metars))
            r.problems.push_back("METAR: the answer is not the data service's JSON");
        body.clear();
        if (one("TAF", base + "/taf" + q, body) &&
            !wx_reports_from_json(body, true, r.reports.tafs))
            r.problems.push_back("TAF: the answer is not the data service's JSON");
    }
    body.clear();
    if (one("Winds aloft",
            base + "/windtemp?region=" + query.region + "&level=" + query.level +
                "&fcst=" + query.fcst,
            body))
        r.winds_text = std::move(body);
    return r;
}

std::vector<waypoint_wind> route_forecast_winds(const winds_bulletin& b, double altitude) {
    std::vector<waypoint_wind> out(std::size_t(route_count > 0 ? route_count : 0));
    for (int i = 0; i < route_count; ++i) {
        nav_record station;
        auto in_bulletin = [&](const nav_record& rec) {
            return winds_bulletin_station(b, bulletin_name(rec.ident)) != nullptr;
        };
        if (!wx_scan_nearest(station, route_wpt[i].lat, route_wpt[i].lon, NAV_WX_FD | NAV_WX_FDHI,
                             in_bulletin))
            continue;
        const winds_station_row* row = winds_bulletin_station(b, bulletin_name(station.ident));
        out[std::size_t(i)].station = bulletin_name(station.ident);
        out[std::size_t(i)].wind = winds_at_altitude(b, *row, altitude);
    }
    return out;
}
