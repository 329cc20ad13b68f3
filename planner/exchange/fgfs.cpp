// FlightGear route manager flight plan: a property list, version 2.
//
//   <PropertyList>
//     <version type="int">2</version>
//     <flight-rules type="string">V</flight-rules>        I when a leg follows an airway
//     <flight-type type="string">G</flight-type>          general aviation
//     <departure><airport type="string">KSFO</airport></departure>     when an airport
//     <destination><airport type="string">KSNS</airport></destination>
//     <cruise><altitude-ft type="int">6500</altitude-ft><knots type="int">118</knots></cruise>
//     <route>
//       <wp>                                              n="1", n="2" ... on the later ones
//         <type type="string">navaid</type>               basic for a user waypoint
//         <ident type="string">SAPID</ident>
//         <lon type="double">-121.970300</lon>  <lat type="double">37.062700</lat>
//         <airway type="string">V25</airway>              the airway the point is reached along
//       </wp> ...
//
// Every point carries its position, so FlightGear places a navaid it does not know
// (or one more than 4 km away) as a basic point there. Reading takes version 2 (type
// basic, navaid, offset-navaid and hold with their positions; procedure legs and
// runways are passed over and counted in a note) and the legacy version 1
// (ident, latitude-deg, longitude-deg); any other version is refused, as FlightGear
// refuses it. A navaid with no position is refused by name.
#include <cmath>

#include "planner/exchange/codecs.h"

namespace {

void typed(xml_writer& w, const char* name, const char* type, const std::string& value) {
    w.start(name);
    w.attribute("type", type);
    w.text(value);
    w.end();
}

}  // namespace

bool fgfs_write(const xc_plan& plan, xc_output& out) {
    std::vector<std::string> names = xc_export_names(plan, XC_FPL_IDENT_MAX, out.mended);
    xml_writer w;
    w.start("PropertyList");
    typed(w, "version", "int", "2");
    typed(w, "flight-rules", "string", xc_flies_airways(plan) ? "I" : "V");
    typed(w, "flight-type", "string", "G");
    if (xc_export_kind(plan.points.front()) == XC_AIRPORT) {
        w.start("departure");
        typed(w, "airport", "string", names.front());
        w.end();
    }
    if (xc_export_kind(plan.points.back()) == XC_AIRPORT) {
        w.start("destination");
        typed(w, "airport", "string", names.back());
        w.end();
    }
    w.start("cruise");
    if (plan.altitude > 0) typed(w, "altitude-ft", "int", std::to_string(plan.altitude));
    if (plan.tas > 0) typed(w, "knots", "int", std::to_string(std::lround(plan.tas)));
    w.end();
    w.start("route");
    for (std::size_t i = 0; i < plan.points.size(); ++i) {
        const waypoint& p = plan.points[i].wpt;
        w.start("wp");
        if (i > 0) w.attribute("n", std::to_string(i));
        typed(w, "type", "string", xc_export_kind(plan.points[i]) == XC_USER ? "basic" : "navaid");
        typed(w, "ident", "string", names[i]);
        typed(w, "lon", "double", xc_degrees(xc_lon_degrees(p.lon)));
        typed(w, "lat", "double", xc_degrees(xc_lat_degrees(p.lat)));
        std::string airway = xc_leg_airway(plan, i);
        if (!airway.empty()) typed(w, "airway", "string", airway);
        w.end();
    }
    w.end();
    w.end();
    return xc_finish_xml(w, out, "Unable to write the flight plan file");
}

bool fgfs_read(const xmlNode* root, xc_file_route& route, std::string& error) {
    std::string version = xml_child_text(root, "version");
    const xmlNode* r = xml_child(root, "route");
    if (r == nullptr) {
        error = "A FlightGear plan without its <route>";
        return false;
    }
    if (version.empty() || version == "1") {
        for (const xmlNode* n : xml_children(r, "wp")) {
            xc_file_point p;
            p.name = xml_child_text(n, "ident");
            if (!xc_parse_position(xml_child_text(n, "latitude-deg"),
                                   xml_child_text(n, "longitude-deg"), p.name, p, error))
                return false;
            route.points.push_back(p);
        }
        return true;
    }
    if (version != "2") {
        error = "FlightGear plan version " + xc_message_name(version) + " is not supported";
        return false;
    }
    const xmlNode* cruise = xml_child(root, "cruise");
    double feet = 0, level = 0;
    if (xc_parse_feet(xml_child_text(cruise, "altitude-ft"), feet)) {
        route.altitude = feet;
    } else if (xc_parse_number(xml_child_text(cruise, "flight-level"), level) && level > 0 &&
               level < 650) {
        route.altitude = level * 100;
    }
    double knots = 0;
    if (xc_parse_number(xml_child_text(cruise, "knots"), knots) && knots > 0) route.tas = knots;
    int passed = 0;
    for (const xmlNode* n : xml_children(r, "wp")) {
        std::string type = xml_child_text(n, "type");
        if (type != "basic" && type != "navaid" && type != "offset-navaid" && type != "hold") {
            ++passed;
            continue;
        }
        xc_file_point p;
        p.name = xml_child_text(n, "ident");
        std::string lat = xml_child_text(n, "lat"), lon = xml_child_text(n, "lon");
        if (lat.empty() && lon.empty()) {
            error = "No position for " + xc_message_name(p.name) + " in the FlightGear plan";
            return false;
        }
        if (!xc_parse_position(lat, lon, p.name, p, error)) return false;
        p.via = xml_child_text(n, "airway");
        route.points.push_back(p);
    }
    if (passed > 0)
        route.notes.push_back(std::to_string(passed) +
                              " procedure or runway legs of the FlightGear plan passed over");
    return true;
}
