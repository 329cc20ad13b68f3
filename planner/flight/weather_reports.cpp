// METAR and TAF answers of the data service, the saved reports, the bulletin choice.
#include "planner/flight/weather_reports.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

using json = nlohmann::json;

// "2026-11-18T11:00:00.000Z" or "2026-11-18 11:00:00Z": Unix seconds, 0 when unread.
std::time_t iso_time(const std::string& s) {
    // Seconds start at 0 because the scan accepts six fields, through the minutes; a fraction or
    // zone letter after the seconds is not read.
    int y, mo, d, h, mi, sec = 0;
    char sep;
    if (std::sscanf(s.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d", &y, &mo, &d, &sep, &h, &mi, &sec) < 6)
        return 0;
    if (sep != 'T' && sep != ' ') return 0;
    std::tm tm{};
    // tm counts years from 1900 and months from 0, so 2026-11 becomes 126 and 10.
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = sec;
    // timegm takes the fields as UTC; mktime would shift them by the local zone.
    return timegm(&tm);
}

std::time_t time_field(const json& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end()) return 0;
    if (it->is_number()) {
        // Seconds since 1970; a number no clock reaches (or not a number at all) is no time.
        const double seconds = it->get<double>();
        // Written as a negated range so that NaN fails too, and checked before the cast, which is
        // undefined for a value time_t cannot hold.
        if (!(seconds >= 0 && seconds < 1e11)) return 0;
        return static_cast<std::time_t>(seconds);
    }
    if (it->is_string()) return iso_time(it->get<std::string>());
    return 0;
}

std::string string_field(const json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : "";
}

// Runs of blanks and line ends become one blank, the ends are trimmed.
std::string one_line(const std::string& s) {
    std::string out;
    for (char c : s) {
        bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (blank) {
            // A blank is added only after a non-blank, which drops leading blanks and leaves at
            // most one trailing blank to remove.
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace

bool wx_reports_from_json(std::string_view text, bool taf, std::vector<wx_report>& out) {
    out.clear();
    std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return true;  // an empty answer: no reports
    // With exceptions off, bad JSON comes back as a discarded value, tested next.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) return false;
    // Maps each station to its index in `out`, so a newer report replaces the older one in place
    // and the order of first appearance holds.
    std::map<std::string, std::size_t> at;
    for (const json& o : doc) {
        if (!o.is_object()) continue;
        wx_report r;
        r.station = string_field(o, "icaoId");
        r.text = one_line(string_field(o, taf ? "rawTAF" : "rawOb"));
        if (r.station.empty() || r.text.empty()) continue;
        r.time = time_field(o, taf ? "issueTime" : "obsTime");
        if (r.time == 0 && !taf) r.time = time_field(o, "reportTime");
        auto found = at.find(r.station);
        if (found == at.end()) {
            // The size before the push is the index the new report will have.
            at[r.station] = out.size();
            out.push_back(std::move(r));
        } else if (r.time > out[found->second].time) {
            // Only a strictly later time gets here: on a tie the first report stays, and one of
            // unknown time (0) replaces nothing.
            out[found->second] = std::move(r);
        }
    }
    return true;
}

std::string wx_reports_encode(const wx_reports& r) {
    std::string s = "ZELM WEATHER " + std::to_string(static_cast<long long>(r.fetched)) + "\n";
    // Each report must stay on one line, since decoding takes the file line by line.
    auto add = [&](const char* kind, const std::vector<wx_report>& list) {
        for (const wx_report& w : list)
            s += std::string(kind) + " " + w.station + " " +
                 std::to_string(static_cast<long long>(w.time)) + " " + one_line(w.text) + "\n";
    };
    add("METAR", r.metars);
    add("TAF", r.tafs);
    return s;
}

bool wx_reports_decode(std::string_view text, wx_reports& out) {
    out = {};
    std::istringstream in{std::string(text)};
    std::string line;
    if (!std::getline(in, line) || line.rfind("ZELM WEATHER ", 0) != 0) return false;
    // 13 is the length of the prefix just matched; atoll gives 0, an unset time, when no digits
    // follow.
    out.fetched = std::time_t(std::atoll(line.c_str() + 13));
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind, station;
        long long time;
        if (!(words >> kind >> station >> time)) continue;
        std::string rest;
        // The rest of the line still has the blank after the time, which one_line trims.
        std::getline(words, rest);
        wx_report r{station, std::time_t(time), one_line(rest)};
        if (r.text.empty()) continue;
        if (kind == "METAR")
            out.metars.push_back(r);
        else if (kind == "TAF")
            out.tafs.push_back(r);
    }
    return true;
}

// The whole list is searched for an exact match before the K form is tried. The pointer leads into
// `list` and is good only while that list is unchanged.
const wx_report* wx_report_of(const std::vector<wx_report>& list, std::string_view station) {
    for (const wx_report& r : list)
        if (r.station == station) return &r;
    // A three-letter station of the US is reported under its ICAO identifier: HGT as KHGT.
    if (station.size() == 3)
        for (const wx_report& r : list)
            if (r.station.size() == 4 && r.station[0] == 'K' && r.station.substr(1) == station)
                return &r;
    return nullptr;
}

std::string wx_age_text(std::time_t report, std::time_t now) {
    if (report <= 0) return "?";
    long minutes = long((now - report) / 60);
    // A report stamped ahead of the clock shows as 0 min. Hours run up to 48, then days: 185
    // minutes gives "3 h 05 min", 3120 gives "2 d 4 h".
    if (minutes < 0) minutes = 0;
    char buf[32];
    if (minutes < 60)
        std::snprintf(buf, sizeof buf, "%ld min", minutes);
    else if (minutes < 48 * 60)
        std::snprintf(buf, sizeof buf, "%ld h %02ld min", minutes / 60, minutes % 60);
    else
        std::snprintf(buf, sizeof buf, "%ld d %ld h", minutes / 1440, minutes / 60 % 24);
    return buf;
}

std::string wx_utc_text(std::time_t t) {
    if (t <= 0) return "?";
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%MZ", &tm);
    return buf;
}

std::vector<std::string> wx_report_stations(const wx_reports& r,
                                            const std::vector<std::string>& order) {
    // The route's stations are copied as they are; only those added from the reports are checked
    // for repeats.
    std::vector<std::string> stations = order;
    auto add = [&](const wx_report& w) {
        for (const std::string& s : stations)
            if (s == w.station) return;
        stations.push_back(w.station);
    };
    for (const wx_report& w : r.metars) add(w);
    for (const wx_report& w : r.tafs) add(w);
    return stations;
}

windtemp_query windtemp_query_for(double lat, double lon, int cruise_altitude, std::time_t now,
                                  std::time_t departure) {
    windtemp_query q;
    // The first match wins, and a point in none of the boxes keeps the default "us". Latitude 21,
    // longitude -157 is hawaii; 13, 144 is other_pac.
    if (lat >= 51 && lon <= -129)
        q.region = "alaska";
    else if (lat >= 15 && lat <= 26 && lon >= -165 && lon <= -150)
        q.region = "hawaii";
    else if (lat < 30 && (lon >= 120 || lon < -165))
        q.region = "other_pac";
    q.level = cruise_altitude > 39000 ? "high" : "low";
    // The newest bulletin out by now: based on the last 6-hour time at least 2 hours ago.
    constexpr long HOUR = 3600;
    long base = long(now - 2 * HOUR);
    // Rounds down to a multiple of 6 hours, which falls on 00, 06, 12 or 18Z because Unix time
    // starts at midnight UTC. At 13:30Z, two hours back is 11:30Z, so the base is 06Z. The second
    // remainder keeps the rounding downward for negative times.
    base -= ((base % (6 * HOUR)) + 6 * HOUR) % (6 * HOUR);
    long ahead = long(departure) - base;
    // Hours are counted from the base, not from now: with a 06Z base, a 14Z departure is 8 hours
    // ahead and takes "06", 15Z takes "12", and midnight, 18 hours ahead, takes "24".
    q.fcst = ahead < 9 * HOUR ? "06" : ahead < 18 * HOUR ? "12" : "24";
    return q;
}
