// The route of an ICAO flight plan (item 15): what the pilot files and reads to ATC.
//
//   N0118A065 SFO V25 PRB DCT 3530N12030W DCT
//
// Cruising speed "N" and four digits of knots; level "A" and three digits of hundreds of
// feet, "F" and the flight level from 18,000 feet (where the United States count flight
// levels), "VFR" when no cruise altitude is set. Then the points between the departure
// and destination aerodromes (items 13 and 16, so a first or last airport is left out),
// each joined to the one before by the airway that leads to it or by DCT; the fixes
// along one airway are written as the airway and its last fix only. A database fix is
// its identifier, an RNAV point its reference form "SFO090025" (magnetic radial), an
// automatic RNAV point on a VOR that VOR, any other point of the planner's own (and a
// record the pilot added to the database, which no filing office knows) its position
// "3712N12225W". The top of climb is no point of the filed route and is left
// out. A "DCT" after the last point leads to the destination aerodrome; a route of
// airports only is "DCT".
//
// Reading takes a text of blank-separated elements: an optional speed and level first
// (its level is the cruise altitude, its speed the cruising speed), then points joined
// by DCT or by airways. A point is a database identifier (the record of that name
// nearest the point before), "46N078W" or "4620N07805W", or a bearing and distance
// from a navaid ("SFO090025", magnetic bearing). An element between two points that
// the airway look-up joins them by is an airway, and the exit point is that airway's
// fix; a change of speed and level ("PRB/N0120A085") and flight-rule words are taken
// for their point. An element that is none of these is refused by name.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <regex>

#include "geo/geodesy.h"
#include "planner/exchange/codecs.h"

namespace {

std::string speed_level(const xc_plan& plan) {
    long knots = std::lround(plan.tas);
    if (knots < 0) knots = 0;
    if (knots > 9999) knots = 9999;
    char text[32];
    if (plan.altitude == 0) {
        std::snprintf(text, sizeof text, "N%04ldVFR", knots);
    } else if (plan.altitude >= 18000) {
        std::snprintf(text, sizeof text, "N%04ldF%03d", knots, (plan.altitude + 50) / 100);
    } else {
        std::snprintf(text, sizeof text, "N%04ldA%03d", knots, (plan.altitude + 50) / 100);
    }
    return text;
}

// What a point is to a filing office: the pilot's own database records are known to no
// one else, and go as points of his own.
xc_kind filed_kind(const xc_point& p) {
    return p.published ? xc_point_kind(p.wpt) : XC_USER;
}

// The name of a point in the filed route.
std::string filed_name(const xc_point& p) {
    const waypoint& w = p.wpt;
    std::string ident(w.ident, IDENT_LEN);
    if (filed_kind(p) != XC_USER) return xc_point_name(w);
    if (ident.starts_with("*VR")) {
        std::string vor = xc_field(w.ref_ident, IDENT_LEN);
        if (!vor.empty()) return vor;
    }
    if (ident == "-RNAV" || ident.starts_with("*RN")) {
        std::string ref = xc_reference_name(w);
        if (!ref.empty()) return ref;
    }
    return xc_lat_lon_name(w.lat, w.lon);
}

}  // namespace

bool icao_write(const xc_plan& plan, xc_output& out) {
    std::vector<const xc_point*> points;
    for (const xc_point& p : plan.points)
        if (!wpt_is_toc_tod(p.wpt)) points.push_back(&p);
    std::size_t first = 0, last = points.size();
    if (last > 0 && xc_point_kind(points.front()->wpt) == XC_AIRPORT) first = 1;
    if (last > first && xc_point_kind(points.back()->wpt) == XC_AIRPORT) --last;

    std::vector<std::string> tokens{speed_level(plan)};
    std::string airway;  // the airway the last token is the exit fix of
    for (std::size_t i = first; i < last; ++i) {
        const xc_point& p = *points[i];
        std::string name = xc_to_utf8(filed_name(p));
        std::string via = xc_airway(p.wpt);
        // Airways join navaids and fixes: not an airport or a point of the planner's own.
        xc_kind before = i > first ? filed_kind(*points[i - 1]) : XC_USER;
        bool along = i > first && !via.empty() && filed_kind(p) != XC_USER &&
                     (before == XC_VOR || before == XC_NDB || before == XC_FIX);
        if (i == first) {
            tokens.push_back(name);
        } else if (along && via == airway) {
            tokens.back() = name;  // one more fix along the same airway
        } else if (along) {
            tokens.push_back(via);
            tokens.push_back(name);
        } else {
            tokens.push_back("DCT");
            tokens.push_back(name);
        }
        airway = along ? via : "";
    }
    // The leg to a destination aerodrome (item 16) is direct from the last point, and
    // a route of airports only is direct altogether.
    if (first >= last || last < points.size()) tokens.push_back("DCT");
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (i > 0) out.bytes += ' ';
        out.bytes += tokens[i];
    }
    return true;
}

namespace {

constexpr std::size_t ICAO_ELEMENT_MAX = 32;

// The blank-separated elements, upper case.
std::vector<std::string> elements(std::string_view text) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// "N0110A065", "N0450F350", "M082F330", "K0830S1130", "N0110VFR": knots and feet
// (0 for VFR).
bool speed_level(const std::string& t, double& knots, double& feet) {
    static const std::regex form(R"(^(N\d{4}|K\d{4}|M\d{3})(A\d{3}|F\d{3}|S\d{4}|M\d{4}|VFR)$)");
    std::smatch m;
    if (!std::regex_match(t, m, form)) return false;
    std::string sp = m[1], lv = m[2];
    double v = std::stod(sp.substr(1));
    knots = sp[0] == 'N' ? v : sp[0] == 'K' ? v / 1.852 : v / 100.0 * 573.0;  // Mach at altitude
    double l = lv == "VFR" ? 0 : std::stod(lv.substr(1));
    feet = lv[0] == 'A' || lv[0] == 'F' ? l * 100 : lv == "VFR" ? 0 : l * 10 / 0.3048;
    return true;
}

// "46N078W" or "4620N07805W".
bool coordinate(const std::string& t, double& lat, double& lon) {
    static const std::regex form(R"(^(\d{2})(\d{2})?([NS])(\d{3})(\d{2})?([EW])$)");
    std::smatch m;
    if (!std::regex_match(t, m, form)) return false;
    double lat_min = m[2].matched ? std::stod(m[2]) : 0,
           lon_min = m[5].matched ? std::stod(m[5]) : 0;
    if (m[2].matched != m[5].matched || lat_min >= 60 || lon_min >= 60) return false;
    lat = std::stod(m[1]) + lat_min / 60;
    lon = std::stod(m[4]) + lon_min / 60;
    if (lat > 90 || lon > 180) return false;
    if (m[3] == "S") lat = -lat;
    if (m[6] == "W") lon = -lon;
    return true;
}

void ident_of(const std::string& name, char ident[IDENT_LEN]) {
    std::memset(ident, ' ', IDENT_LEN);
    std::memcpy(ident, name.data(), std::min(name.size(), IDENT_LEN));
}

// The record of the identifier nearest the point before (the first when there is none).
std::optional<xc_candidate> nearest(const std::string& name, const xc_lookup& lookup,
                                    const std::optional<xc_file_point>& before) {
    if (name.empty() || name.size() > IDENT_LEN) return std::nullopt;
    char ident[IDENT_LEN];
    ident_of(name, ident);
    std::optional<xc_candidate> best;
    double best_nm = 0;
    for (const xc_candidate& c : lookup(ident)) {
        if (c.rec.status == 'd') continue;
        double d = 0;
        if (before) {
            d = gc_distance(c.rec.lat, c.rec.lon,
                            static_cast<int32_t>(std::llround(before->lat * COORD_PER_DEGREE)),
                            -static_cast<int32_t>(std::llround(before->lon * COORD_PER_DEGREE)));
        }
        if (!best || d < best_nm) {
            best = c;
            best_nm = d;
        }
    }
    return best;
}

xc_file_point point_of(const std::string& name, const nav_record& rec) {
    xc_file_point p;
    p.name = name;
    p.lat = xc_lat_degrees(rec.lat);
    p.lon = xc_lon_degrees(rec.lon);
    return p;
}

}  // namespace

bool icao_is(std::string_view text) {
    if (text.size() > 8192) return false;
    std::vector<std::string> e = elements(text);
    if (e.empty()) return false;
    for (const std::string& t : e) {
        // The longest element of item 15 is a cruise climb, 28 characters.
        if (t.size() > ICAO_ELEMENT_MAX) return false;
        for (char c : t)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '/') return false;
    }
    return true;
}

bool icao_read(std::string_view text, const xc_lookup& lookup, const xc_airway_exit& airway,
               xc_file_route& route, std::string& error) {
    std::vector<std::string> e = elements(text);
    std::size_t i = 0;
    double knots = 0, feet = 0;
    if (!e.empty() && speed_level(e[0], knots, feet)) {
        route.tas = knots;
        route.altitude = feet;
        ++i;
    }
    std::optional<xc_file_point> before;     // the last point taken
    std::optional<xc_candidate> before_fix;  // its database record, when it is one
    std::string via;                         // an airway named without the look-up
    static const std::regex bearing(R"(^([A-Z]{2,5})(\d{3})(\d{3})$)");
    for (; i < e.size(); ++i) {
        std::string t = e[i];
        if (t.starts_with("C/")) t = t.substr(2);     // cruise climb: its point
        std::string name = t.substr(0, t.find('/'));  // a change of speed and level
        if (name == "DCT" || name == "VFR" || name == "IFR") {
            via.clear();
            continue;
        }
        if (name.empty()) {
            error = "ICAO route: \"" + xc_message_name(t) + "\" is no point";
            return false;
        }
        // An airway from the point before to the next point.
        if (before_fix && airway && i + 1 < e.size()) {
            std::string next = e[i + 1].substr(0, e[i + 1].find('/'));
            char exit[IDENT_LEN];
            ident_of(next, exit);
            xc_candidate found;
            if (next.size() <= IDENT_LEN && airway(name, *before_fix, exit, found)) {
                xc_file_point p = point_of(next, found.rec);
                p.via = name;
                route.points.push_back(p);
                before = p;
                before_fix = found;
                ++i;
                continue;
            }
        }
        xc_file_point p;
        double lat = 0, lon = 0;
        std::smatch m;
        if (coordinate(name, lat, lon)) {
            p.name = name;
            p.lat = lat;
            p.lon = lon;
            before_fix.reset();
        } else if (auto fix = nearest(name, lookup, before)) {
            p = point_of(name, fix->rec);
            before_fix = fix;
        } else if (std::regex_match(name, m, bearing)) {
            auto navaid = nearest(m[1], lookup, before);
            if (!navaid) {
                error =
                    "ICAO route: " + std::string(m[1]) + " of " + name + " is not in the database";
                return false;
            }
            // The bearing is magnetic, by the navaid's own variation (west positive).
            double true_bearing = norm360(std::stod(m[2]) - navaid->rec.var);
            double nm = std::stod(m[3]);
            geo_point at = gc_project(navaid->rec.lat, navaid->rec.lon, true_bearing, nm);
            p.name = name;
            p.lat = xc_lat_degrees(at.lat);
            p.lon = xc_lon_degrees(at.lon);
            p.has_reference = true;
            p.reference = *navaid;
            p.radial = true_bearing;
            p.distance = nm;
            before_fix.reset();
        } else if (!airway && before && i + 1 < e.size()) {
            via = name;  // no look-up to tell: an airway by its place
            continue;
        } else {
            error = "ICAO route: " + xc_message_name(name) + " is no point or airway known here";
            return false;
        }
        p.via = via;
        via.clear();
        route.points.push_back(p);
        before = p;
    }
    return true;
}
