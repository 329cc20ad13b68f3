// KML 2.2 for Google Earth and map programs: the route as a line through its points at
// their planned altitudes, and one labelled placemark per point.
//
//   <kml xmlns="http://www.opengis.net/kml/2.2">
//     <Document>
//       <name>KSFO KSNS</name>
//       <Placemark>
//         <name>KSFO KSNS</name>
//         <LineString>
//           <altitudeMode>absolute</altitudeMode>
//           <coordinates>-122.375417,37.618806,4.0 ...</coordinates>   lon,lat,metres
//         </LineString>
//       </Placemark>
//       <Placemark>
//         <name>KSFO</name>                      the exchange name
//         <description>SAN FRANCISCO INTL</description>   kind and name of the point
//         <Point><altitudeMode>absolute</altitudeMode><coordinates>...</coordinates></Point>
//       </Placemark> ...
//
// Altitudes are metres above sea level, as KML has them. Names are free text.
#include <cstdio>

#include "planner/exchange/codecs.h"

namespace {

constexpr char KML_NS[] = "http://www.opengis.net/kml/2.2";
constexpr double METRES_PER_FOOT = 0.3048;

std::string coordinates(const waypoint& w) {
    char ele[32];
    std::snprintf(ele, sizeof ele, "%.1f", xc_point_feet(w) * METRES_PER_FOOT);
    return xc_degrees(xc_lon_degrees(w.lon)) + "," + xc_degrees(xc_lat_degrees(w.lat)) + "," + ele;
}

const char* kind_word(xc_kind kind) {
    switch (kind) {
        case XC_AIRPORT:
            return "Airport";
        case XC_VOR:
            return "VOR";
        case XC_NDB:
            return "NDB";
        case XC_FIX:
            return "Intersection";
        case XC_USER:
            break;
    }
    return "User waypoint";
}

}  // namespace

bool kml_write(const xc_plan& plan, xc_output& out) {
    std::vector<std::string> names = xc_names_utf8(plan);
    std::string title = xc_route_title(plan);
    xml_writer w;
    w.start("kml");
    w.attribute("xmlns", KML_NS);
    w.start("Document");
    w.element("name", title);
    w.start("Placemark");
    w.element("name", title);
    w.start("LineString");
    w.element("altitudeMode", "absolute");
    std::string line;
    for (const xc_point& p : plan.points) line += (line.empty() ? "" : " ") + coordinates(p.wpt);
    w.element("coordinates", line);
    w.end();
    w.end();
    for (std::size_t i = 0; i < plan.points.size(); ++i) {
        const xc_point& p = plan.points[i];
        w.start("Placemark");
        w.element("name", names[i]);
        std::string desc = kind_word(xc_export_kind(p));
        std::string name = xc_point_description(p.wpt);
        if (!name.empty()) desc += ": " + xc_to_utf8(name);
        char alt[32];
        std::snprintf(alt, sizeof alt, ", %u ft", static_cast<unsigned>(p.wpt.altitude));
        w.element("description", desc + alt);
        w.start("Point");
        w.element("altitudeMode", "absolute");
        w.element("coordinates", coordinates(p.wpt));
        w.end();
        w.end();
    }
    w.end();
    w.end();
    return xc_finish_xml(w, out, "Unable to write the KML file");
}
