// The weather brief of a route file.
#include "utilities/routex/brief.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "formats/route_file.h"
#include "navdb/navdb.h"
#include "planner/flight/flight_category.h"
#include "planner/flight/weather_fetch.h"
#include "planner/flight/weather_reports.h"
#include "planner/flight/winds_bulletin.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"
#include "platform/break.h"
#include "platform/files.h"
#include "utilities/program_end.h"
#include "utilities/routex/route_load.h"

namespace {

// An ident is a fixed field of five bytes that need not end in a NUL, so the length is given
// explicitly and the padding of blanks and NULs is then cut from the end. A wholly blank field
// gives an empty string.
std::string ident_text(const char ident[5]) {
    std::string s(ident, 5);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

// The cruise altitude: ALTITUDE, else the first waypoint flown at cruise.
int cruise_altitude() {
    const char* env = std::getenv("ALTITUDE");
    // An unset or empty ALTITUDE falls through to the route.
    if (env && *env) {
        char* end = nullptr;
        long v = std::strtol(env, &end, 10);
        // The whole text must be a number: "8500ft" leaves end on the "f" and is passed over in
        // favour of the route's altitude. The upper bound keeps the value within the uint16_t that
        // brief_route stores it in. An explicit 0 is accepted and wins over the route.
        if (*end == '\0' && v >= 0 && v <= 65535) return int(v);
    }
    for (int i = 0; i < route_count; ++i)
        if (route_wpt[i].alt_mark == 'D' && route_wpt[i].altitude > 0) return route_wpt[i].altitude;
    // Zero stands for no cruise altitude known, and is printed as such in the heading.
    return 0;
}

// The reports of each station in the order given, then those of any other.
void print_reports(const wx_reports& r, const std::vector<std::string>& order, std::time_t now) {
    for (const std::string& s : wx_report_stations(r, order)) {
        const wx_report* metar = wx_report_of(r.metars, s);
        const wx_report* taf = wx_report_of(r.tafs, s);
        // The category comes from the METAR alone. The dashes therefore appear both for a station
        // without a METAR and for one whose METAR yields no category, even when a TAF follows.
        wx_category cat = metar ? metar_category(metar->text) : WX_CAT_NONE;
        std::printf("\n%-5s %s\n", s.c_str(), cat == WX_CAT_NONE ? "----" : wx_category_name(cat));
        if (metar)
            std::printf("  METAR observed %s (%s old)\n    %s\n", wx_utc_text(metar->time).c_str(),
                        wx_age_text(metar->time, now).c_str(), metar->text.c_str());
        else
            std::printf("  no METAR\n");
        if (taf)
            std::printf("  TAF issued %s (%s old)\n    %s\n", wx_utc_text(taf->time).c_str(),
                        wx_age_text(taf->time, now).c_str(), taf->text.c_str());
        else
            std::printf("  no TAF\n");
    }
}

void print_winds(const std::string& text, const windtemp_query& q, int altitude) {
    winds_bulletin b;
    if (winds_bulletin_decode(text, b) != WB_OK) {
        std::printf("\nWinds aloft: the answer has no FT line\n");
        return;
    }
    std::printf("\nWinds aloft at %d ft (%s %s, %s h forecast) valid %s for use %s\n", altitude,
                q.region.c_str(), q.level.c_str(), q.fcst.c_str(),
                b.valid.empty() ? "?" : b.valid.c_str(),
                b.for_use.empty() ? "?" : b.for_use.c_str());
    // The result is read in step with the route table, entry i being the wind at waypoint i, so it
    // must hold at least route_count entries.
    std::vector<waypoint_wind> winds = route_forecast_winds(b, altitude);
    for (int i = 0; i < route_count; ++i) {
        const waypoint_wind& w = winds[std::size_t(i)];
        std::string ident = ident_text(route_wpt[i].ident);
        // A missing station or a negative direction means no forecast, and must be ruled out
        // before the speed is looked at, or such a point could be printed as calm. A wind of 270
        // degrees at 8 knots prints as "270/08 kt".
        if (w.station.empty() || w.wind.dir < 0)
            std::printf("  %-5s  no forecast station\n", ident.c_str());
        else if (w.wind.speed == 0)
            std::printf("  %-5s  %-4s  calm\n", ident.c_str(), w.station.c_str());
        else
            std::printf("  %-5s  %-4s  %03d/%02d kt\n", ident.c_str(), w.station.c_str(),
                        w.wind.dir, w.wind.speed);
    }
}

std::string saved_path_of(const std::string& route_path) {
    std::size_t slash = route_path.rfind('/');
    std::size_t dot = route_path.rfind('.');
    // A dot counts as the start of an extension only after the last slash: "trips/A.ROU" gives
    // "trips/A.WX", while "trips.old/A" keeps its directory whole and gives "trips.old/A.WX".
    std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                           ? route_path.substr(0, dot)
                           : route_path;
    return stem + ".WX";
}

}  // namespace

int brief_route(const std::string& route_path) {
    // Loading also fills the route table that cruise_altitude and print_winds read, so it comes
    // first. The returned points serve for the heading, where front() and back() need at least
    // one.
    const std::vector<waypoint> wpts = routex_load_route(route_path);
    if (wpts.empty()) stop_program("routex: " + route_path + " holds no waypoints");
    // A database that cannot be opened does not end the brief; the flag is kept so that only an
    // opened one is closed.
    bool database = ap_open(AP_MODE_FULL) == AP_OPEN_OK;
    if (!database)
        std::fprintf(stderr, "routex: %s; only the departure and destination are briefed\n",
                     ap_last_error().c_str());
    const int altitude = cruise_altitude();
    operating_altitude = uint16_t(altitude);
    // One clock reading serves the query, the fetch and every printed age, so the ages agree with
    // each other.
    const std::time_t now = std::time(nullptr);
    break_install([](int) { break_flag = 1; });

    std::vector<std::string> stations = route_weather_stations();
    weather_fetch_result got = weather_fetch(stations, route_windtemp_query(now), now);
    const std::string saved = saved_path_of(route_path);
    std::printf("Weather brief: %s, %s to %s, cruise %d ft\n", route_path.c_str(),
                ident_text(wpts.front().ident).c_str(), ident_text(wpts.back().ident).c_str(),
                altitude);
    int status = 0;
    if (!got.reached) {
        for (const std::string& p : got.problems) std::fprintf(stderr, "routex: %s\n", p.c_str());
        std::ifstream in(saved, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        wx_reports kept;
        // A file that could not be opened leaves the stream failed, so the decoder is not called
        // and the brief ends with status 1.
        if (in && wx_reports_decode(text.str(), kept)) {
            std::printf("No network: the reports saved %s\n", wx_utc_text(kept.fetched).c_str());
            // Ages are counted from the present, not from when the reports were saved, so old
            // reports show their real age.
            print_reports(kept, stations, now);
        } else {
            std::printf("No network: the weather service cannot be reached, no reports saved\n");
            status = 1;
        }
    } else {
        std::printf("Fetched %s\n", wx_utc_text(now).c_str());
        for (const std::string& p : got.problems) std::printf("%s\n", p.c_str());
        print_reports(got.reports, stations, now);
        if (!got.winds_text.empty()) print_winds(got.winds_text, got.query, altitude);
        std::string error;
        // A round with neither METARs nor TAFs is not saved, so it cannot replace useful reports
        // from an earlier one. A failed save is only reported; the exit status stays 0.
        if ((!got.reports.metars.empty() || !got.reports.tafs.empty()) &&
            !file_replace(saved, wx_reports_encode(got.reports), &error))
            std::fprintf(stderr, "routex: %s\n", error.c_str());
    }
    if (database) ap_close();
    return status;
}
