// X-Plane 11/12 flight plan (.fms, version 1100): text, one field list per line.
//
//   I
//   1100 Version
//   CYCLE 1310                      AIRAC cycle of the data, four digits ("0000" unknown)
//   ADEP KSFO   or  DEP <name>      first point: an airport, or any other point
//   ADES KLAX   or  DES <name>      last point likewise
//   NUMENR 6                        number of point lines
//   TYPE ID VIA ALT_FT LAT LON      one per point, in route order
//
// TYPE 1 airport, 2 NDB, 3 VOR, 11 named fix, 28 user waypoint (every point that is no
// published record). VIA is ADEP on a first airport, ADES on a last, the airway name
// when the leg is flown along an airway, else DRCT. ALT_FT is the planned altitude at
// the point. An ID is the exchange name mended to letters and digits (at most 12), so
// that it never holds a blank.
//
// Reading takes the point lines in order (the header lines it does not need, such as
// DEPRWY, SID or STAR, are passed over), checks NUMENR against them, and takes the
// highest ALT_FT as the cruise altitude.
#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "planner/exchange/codecs.h"

namespace {

int type_code(xc_kind kind) {
    switch (kind) {
        case XC_AIRPORT:
            return 1;
        case XC_NDB:
            return 2;
        case XC_VOR:
            return 3;
        case XC_FIX:
            return 11;
        case XC_USER:
            break;
    }
    return 28;
}

std::string feet(double altitude) {
    char text[32];
    auto r = std::to_chars(text, text + sizeof text, altitude, std::chars_format::fixed, 6);
    return std::string(text, r.ptr);
}

// The blank- or tab-separated fields of a line.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        std::size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
        if (end > at) out.push_back(line.substr(at, end - at));
        at = end;
    }
    return out;
}

// The lines of a text, Unix or DOS ends, without their end.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        out.push_back(line);
        at = end + 1;
    }
    return out;
}

}  // namespace

bool fms_write(const xc_plan& plan, xc_output& out) {
    std::vector<std::string> ids = xc_export_names(plan, XC_FPL_IDENT_MAX, out.mended);
    bool cycle_ok = plan.cycle.size() == 4;
    for (char c : plan.cycle) cycle_ok = cycle_ok && c >= '0' && c <= '9';
    std::size_t n = plan.points.size();
    bool dep_airport = xc_export_kind(plan.points.front()) == XC_AIRPORT;
    bool des_airport = xc_export_kind(plan.points.back()) == XC_AIRPORT;

    std::string& s = out.bytes;
    s = "I\n1100 Version\n";
    s += "CYCLE " + (cycle_ok ? plan.cycle : std::string("0000")) + "\n";
    s += (dep_airport ? "ADEP " : "DEP ") + ids.front() + "\n";
    s += (des_airport ? "ADES " : "DES ") + ids.back() + "\n";
    s += "NUMENR " + std::to_string(n) + "\n";
    for (std::size_t i = 0; i < n; ++i) {
        const waypoint& w = plan.points[i].wpt;
        std::string via = "DRCT";
        if (i == 0) {
            if (dep_airport) via = "ADEP";
        } else if (i == n - 1 && des_airport) {
            via = "ADES";
        } else if (std::string airway = xc_leg_airway(plan, i); !airway.empty()) {
            via = xc_mend_name(airway, 12);
        }
        s += std::to_string(type_code(xc_export_kind(plan.points[i]))) + " " + ids[i] + " " + via +
             " " + feet(xc_point_feet(w)) + " " + xc_degrees(xc_lat_degrees(w.lat)) + " " +
             xc_degrees(xc_lon_degrees(w.lon)) + "\n";
    }
    return true;
}

bool fms_is(std::string_view text) {
    std::vector<std::string_view> lines = lines_of(text.substr(0, 256));
    std::size_t i = 0;
    while (i < lines.size() && fields(lines[i]).empty()) ++i;
    if (i + 1 >= lines.size()) return false;
    std::vector<std::string_view> first = fields(lines[i]), second = fields(lines[i + 1]);
    return first.size() == 1 && (first[0] == "I" || first[0] == "A") && second.size() == 2 &&
           (second[1] == "Version" || second[1] == "version");
}

bool fms_read(std::string_view text, xc_file_route& route, std::string& error) {
    std::vector<std::string_view> lines = lines_of(text);
    std::size_t i = 0;
    while (i < lines.size() && fields(lines[i]).empty()) ++i;
    i += 1;  // "I" or "A"
    std::vector<std::string_view> version = i < lines.size() ? fields(lines[i]) : fields("");
    if (version.empty() || version[0] != "1100") {
        error = "X-Plane .fms version " +
                (version.empty() ? std::string("unknown") : std::string(version[0])) +
                " is not supported (1100 is)";
        return false;
    }
    long declared = -1;
    for (++i; i < lines.size(); ++i) {
        std::vector<std::string_view> f = fields(lines[i]);
        if (f.empty()) continue;
        if (f[0] == "NUMENR") {
            if (f.size() != 2 ||
                std::from_chars(f[1].data(), f[1].data() + f[1].size(), declared).ptr !=
                    f[1].data() + f[1].size())
                declared = -2;
            continue;
        }
        int type = 0;
        auto r = std::from_chars(f[0].data(), f[0].data() + f[0].size(), type);
        if (r.ptr != f[0].data() + f[0].size()) continue;  // a header line: ADEP, CYCLE ...
        std::string where = "line " + std::to_string(i + 1);
        if (f.size() < 6) {
            error = "X-Plane .fms " + where + ": a point line has six fields";
            return false;
        }
        xc_file_point p;
        p.name = std::string(f[1]);
        if (!xc_parse_position(std::string(f[4]), std::string(f[5]), p.name, p, error))
            return false;
        std::string via(f[2]);
        if (via != "DRCT" && via != "ADEP" && via != "ADES" && via != "DCT") p.via = via;
        double alt = 0;
        if (!xc_parse_number(f[3], alt)) {
            error = "X-Plane .fms " + where + ": altitude \"" + std::string(f[3]).substr(0, 12) +
                    "\" is no number";
            return false;
        }
        if (alt > 0 && alt <= 65535) route.altitude = std::max(route.altitude, alt);
        route.points.push_back(p);
    }
    if (declared == -1) {
        error = "X-Plane .fms without its NUMENR line";
        return false;
    }
    if (declared != static_cast<long>(route.points.size())) {
        error = "X-Plane .fms: NUMENR does not match its " + std::to_string(route.points.size()) +
                " point lines";
        return false;
    }
    return true;
}
