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
// TYPE 1 airport, 2 NDB, 3 VOR, 11 named fix, 28 lat/lon point. VIA is ADEP on a first
// airport, ADES on a last, the airway name when the point is reached along an airway
// from a navaid or fix, else DRCT. ALT_FT is the planned altitude at the point. An ID is
// the exchange name; a point of the planner's own gets the mended name (letters and
// digits, at most 12), so that it never holds a blank.
#include <charconv>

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

// Airways join navaids and fixes; an airport or a point of the planner's own is on none,
// so the leg from one is flown directly.
bool on_airways(xc_kind kind) {
    return kind == XC_VOR || kind == XC_NDB || kind == XC_FIX;
}

std::string feet(uint16_t altitude) {
    char text[32];
    auto r = std::to_chars(text, text + sizeof text, static_cast<double>(altitude),
                           std::chars_format::fixed, 6);
    return std::string(text, r.ptr);
}

}  // namespace

bool fms_write(const xc_plan& plan, xc_output& out) {
    std::vector<std::string> names = xc_names_utf8(plan);
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < plan.points.size(); ++i) {
        if (xc_point_kind(plan.points[i].wpt) != XC_USER) {
            ids.push_back(names[i]);
            continue;
        }
        std::string id = xc_mend_name(names[i], XC_FPL_IDENT_MAX);
        if (id != names[i]) {
            std::string note = names[i] + " -> " + id;
            bool known = false;
            for (const std::string& m : out.mended) known = known || m == note;
            if (!known) out.mended.push_back(note);
        }
        ids.push_back(id);
    }

    bool cycle_ok = plan.cycle.size() == 4;
    for (char c : plan.cycle) cycle_ok = cycle_ok && c >= '0' && c <= '9';
    std::size_t n = plan.points.size();
    bool dep_airport = xc_point_kind(plan.points.front().wpt) == XC_AIRPORT;
    bool des_airport = xc_point_kind(plan.points.back().wpt) == XC_AIRPORT;

    std::string& s = out.bytes;
    s = "I\n1100 Version\n";
    s += "CYCLE " + (cycle_ok ? plan.cycle : std::string("0000")) + "\n";
    s += (dep_airport ? "ADEP " : "DEP ") + ids.front() + "\n";
    s += (des_airport ? "ADES " : "DES ") + ids.back() + "\n";
    s += "NUMENR " + std::to_string(n) + "\n";
    for (std::size_t i = 0; i < n; ++i) {
        const waypoint& w = plan.points[i].wpt;
        xc_kind kind = xc_point_kind(w);
        std::string via = "DRCT";
        if (i == 0) {
            if (dep_airport) via = "ADEP";
        } else if (i == n - 1 && des_airport) {
            via = "ADES";
        } else if (kind != XC_USER && on_airways(xc_point_kind(plan.points[i - 1].wpt))) {
            std::string airway = xc_airway(w);
            if (!airway.empty()) via = xc_mend_name(airway, 12);
        }
        s += std::to_string(type_code(kind)) + " " + ids[i] + " " + via + " " + feet(w.altitude) +
             " " + xc_degrees(xc_lat_degrees(w.lat)) + " " + xc_degrees(xc_lon_degrees(w.lon)) +
             "\n";
    }
    return true;
}
