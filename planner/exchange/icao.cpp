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
#include <cmath>
#include <cstdio>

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
