// Garmin FlightPlan v1 (.fpl): the waypoint table and the route that names its entries.
//
//   <flight-plan xmlns="http://www8.garmin.com/xmlschemas/FlightPlan/v1">
//     <created>2026-12-24T12:00:00Z</created>            UTC
//     <waypoint-table>
//       <waypoint>                                        each distinct point once
//         <identifier>KSFO</identifier>                   A-Z 0-9, at most 12
//         <type>AIRPORT</type>                            AIRPORT NDB VOR INT USER WAYPOINT
//         <country-code>K2</country-code>                 ICAO region; empty for user points
//         <lat>37.618806</lat> <lon>-122.375417</lon>
//         <comment>SAN FRANCISCO INTL</comment>         required; A-Z 0-9 blank /, at most 25
//       </waypoint> ...
//     </waypoint-table>
//     <route>
//       <route-name>KSFO KLAX</route-name>                A-Z 0-9 blanks, at most 25
//       <flight-plan-index>1</flight-plan-index>
//       <route-point>
//         <waypoint-identifier>KSFO</waypoint-identifier>
//         <waypoint-type>AIRPORT</waypoint-type>
//         <waypoint-country-code>K2</waypoint-country-code>
//       </route-point> ...
//
// Writing: a published record is its type and region; every other point a USER
// WAYPOINT with an empty country code. Names are mended to the identifier and
// route-name rules. A table entry is
// one identifier, type and country code; when two different positions would share one,
// the later gets its route position as a suffix ("RN0107"), so that every route point
// names exactly one entry. Reading: what the reader does not know (<flight-data>,
// <aircraft>, <comment>, other namespaces) is ignored but for the cruise altitude of
// <flight-data><altitude-ft>, as ForeFlight writes it; a route point resolves to the
// entry of its identifier, type and country code, then of its identifier and type with
// either code empty, then to the one entry of its identifier.
#include <ctime>

#include "planner/exchange/codecs.h"

namespace {

constexpr char FPL_NS[] = "http://www8.garmin.com/xmlschemas/FlightPlan/v1";

struct table_entry {
    std::string ident, type, country, comment;
    int32_t lat = 0, lon = 0;
};

struct file_entry {
    std::string ident, type, country;
    xc_file_point point;
};

// A comment as the schema allows it: upper-case letters, digits, blanks and slashes, at
// most 25 characters; may be empty.
std::string comment_text(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/') {
            out += c;
        } else if (!out.empty() && out.back() != ' ') {
            out += ' ';
        }
    }
    if (out.size() > XC_FPL_ROUTE_NAME_MAX) out.resize(XC_FPL_ROUTE_NAME_MAX);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The table entry of the point, added when it is new; its index.
std::size_t entry_of(std::vector<table_entry>& table, table_entry e, std::size_t position,
                     const std::string& original, std::vector<std::string>& mended) {
    auto clash = [&table](const table_entry& c, bool& same_place) -> bool {
        for (const table_entry& t : table) {
            if (t.ident != c.ident || t.type != c.type || t.country != c.country) continue;
            same_place = t.lat == c.lat && t.lon == c.lon;
            return true;
        }
        return false;
    };
    std::string wanted = e.ident;
    bool same_place = false;
    for (std::size_t suffix = position + 1; clash(e, same_place) && !same_place; ++suffix) {
        std::string digits = std::to_string(suffix);
        e.ident = wanted.substr(0, XC_FPL_IDENT_MAX - digits.size()) + digits;
    }
    if (e.ident != original) xc_note_mended(mended, original, e.ident);
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].ident == e.ident && table[i].type == e.type && table[i].country == e.country)
            return i;
    table.push_back(e);
    return table.size() - 1;
}

const file_entry* resolve(const std::vector<file_entry>& table, const std::string& ident,
                          const std::string& type, const std::string& country) {
    for (const file_entry& e : table)
        if (e.ident == ident && e.type == type && e.country == country) return &e;
    for (const file_entry& e : table)
        if (e.ident == ident && e.type == type && (e.country.empty() || country.empty())) return &e;
    const file_entry* only = nullptr;
    for (const file_entry& e : table) {
        if (e.ident != ident) continue;
        if (only != nullptr) return nullptr;
        only = &e;
    }
    return only;
}

}  // namespace

bool fpl_write(const xc_plan& plan, xc_output& out) {
    std::vector<std::string> names = xc_names_utf8(plan);
    std::vector<table_entry> table;
    std::vector<std::size_t> route;
    for (std::size_t i = 0; i < plan.points.size(); ++i) {
        const xc_point& p = plan.points[i];
        xc_kind kind = xc_export_kind(p);
        table_entry e;
        e.ident = xc_mend_name(names[i], XC_FPL_IDENT_MAX);
        e.type = xc_fpl_type(kind);
        e.country = kind == XC_USER ? "" : xc_country_code(p.state);
        e.comment = comment_text(xc_to_utf8(xc_point_description(p.wpt)));
        e.lat = p.wpt.lat;
        e.lon = p.wpt.lon;
        route.push_back(entry_of(table, e, i, names[i], out.mended));
    }
    std::string title = xc_route_title(plan);
    std::string route_name = xc_mend_name(title, XC_FPL_ROUTE_NAME_MAX, true);
    if (route_name != title) out.mended.push_back(title + " -> " + route_name);

    xml_writer w;
    w.start("flight-plan");
    w.attribute("xmlns", FPL_NS);
    w.element("created", xc_utc_text(plan.created, "%Y-%m-%dT%H:%M:%SZ"));
    w.start("waypoint-table");
    for (const table_entry& e : table) {
        w.start("waypoint");
        w.element("identifier", e.ident);
        w.element("type", e.type);
        w.element("country-code", e.country);
        w.element("lat", xc_degrees(xc_lat_degrees(e.lat)));
        w.element("lon", xc_degrees(xc_lon_degrees(e.lon)));
        w.element("comment", e.comment);
        w.end();
    }
    w.end();
    w.start("route");
    w.element("route-name", route_name);
    w.element("flight-plan-index", "1");
    for (std::size_t i : route) {
        w.start("route-point");
        w.element("waypoint-identifier", table[i].ident);
        w.element("waypoint-type", table[i].type);
        w.element("waypoint-country-code", table[i].country);
        w.end();
    }
    w.end();
    w.end();
    return xc_finish_xml(w, out, "Unable to write the flight plan file");
}

bool fpl_read(const xmlNode* root, xc_file_route& route, std::string& error) {
    std::vector<file_entry> table;
    for (const xmlNode* n : xml_children(xml_child(root, "waypoint-table"), "waypoint")) {
        file_entry e;
        e.ident = xml_child_text(n, "identifier");
        e.type = xml_child_text(n, "type");
        e.country = xml_child_text(n, "country-code");
        e.point.name = e.ident;
        if (!xc_parse_position(xml_child_text(n, "lat"), xml_child_text(n, "lon"), e.ident, e.point,
                               error))
            return false;
        table.push_back(e);
    }
    double feet = 0;
    if (xc_parse_feet(xml_child_text(xml_child(root, "flight-data"), "altitude-ft"), feet))
        route.altitude = feet;
    const xmlNode* r = xml_child(root, "route");
    route.name = xml_child_text(r, "route-name");
    for (const xmlNode* n : xml_children(r, "route-point")) {
        std::string ident = xml_child_text(n, "waypoint-identifier");
        const file_entry* e = resolve(table, ident, xml_child_text(n, "waypoint-type"),
                                      xml_child_text(n, "waypoint-country-code"));
        if (e == nullptr) {
            error = "Route point " + xc_message_name(ident) + " names no waypoint table entry";
            return false;
        }
        route.points.push_back(e->point);
    }
    return true;
}
