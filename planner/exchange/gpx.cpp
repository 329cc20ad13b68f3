// GPX 1.1: the route as one <rte>, and a route read back from a <rte> or a <wpt> list.
//
//   <gpx version="1.1" creator="ZELM" xmlns="http://www.topografix.com/GPX/1/1">
//     <rte>
//       <name>route name</name>
//       <rtept lat="37.618806" lon="-122.375417">   decimal degrees, north/east positive
//         <ele>4.0</ele>                            planned altitude at the point, metres
//         <name>KSFO</name>                         the exchange name
//         <desc>SAN FRANCISCO INTL</desc>           the waypoint's name, when it has one
//         <type>AIRPORT</type>                      AIRPORT, VOR, NDB, INT; none for a
//       </rtept> ...                                user waypoint
//
// The schema's order within a point is ele, name, desc, type. GPX names have no limits,
// so nothing is mended. Reading takes the first route that has points (saying so when
// the file holds several), else the waypoints; the highest elevation of the points is
// the cruise altitude.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "planner/exchange/codecs.h"

namespace {

constexpr char GPX_NS[] = "http://www.topografix.com/GPX/1/1";
constexpr double METRES_PER_FOOT = 0.3048;

// The points of a <rte> or of the <wpt> list: lat and lon attributes, an optional name.
bool read_points(const std::vector<xmlNode*>& nodes, xc_file_route& route, std::string& error) {
    for (const xmlNode* n : nodes) {
        double metres = 0;
        if (xc_parse_number(xml_child_text(n, "ele"), metres) && metres > 0)
            route.altitude = std::max(route.altitude, std::round(metres / METRES_PER_FOOT));
        xc_file_point p;
        p.name = xml_child_text(n, "name");
        std::string lat, lon;
        xml_attribute(n, "lat", lat);
        xml_attribute(n, "lon", lon);
        if (!xc_parse_position(lat, lon, p.name, p, error)) return false;
        route.points.push_back(p);
    }
    return true;
}

}  // namespace

bool gpx_write(const xc_plan& plan, xc_output& out) {
    std::vector<std::string> names = xc_names_utf8(plan);
    xml_writer w;
    w.start("gpx");
    w.attribute("version", "1.1");
    w.attribute("creator", "ZELM");
    w.attribute("xmlns", GPX_NS);
    w.start("rte");
    w.element("name", xc_route_title(plan));
    for (std::size_t i = 0; i < plan.points.size(); ++i) {
        const waypoint& p = plan.points[i].wpt;
        w.start("rtept");
        w.attribute("lat", xc_degrees(xc_lat_degrees(p.lat)));
        w.attribute("lon", xc_degrees(xc_lon_degrees(p.lon)));
        char ele[32];
        std::snprintf(ele, sizeof ele, "%.1f", p.altitude * METRES_PER_FOOT);
        w.element("ele", ele);
        w.element("name", names[i]);
        std::string desc = xc_point_description(p);
        if (!desc.empty()) w.element("desc", xc_to_utf8(desc));
        xc_kind kind = xc_export_kind(plan.points[i]);
        if (kind != XC_USER) w.element("type", xc_fpl_type(kind));
        w.end();
    }
    w.end();
    w.end();
    return xc_finish_xml(w, out, "Unable to write the GPX file");
}

bool gpx_read(const xmlNode* root, xc_file_route& route, std::string& error) {
    // The first route that has points; else the waypoints in their order.
    std::vector<xmlNode*> routes = xml_children(root, "rte");
    for (std::size_t i = 0; i < routes.size(); ++i) {
        std::vector<xmlNode*> points = xml_children(routes[i], "rtept");
        if (points.empty()) continue;
        route.name = xml_child_text(routes[i], "name");
        if (routes.size() > 1) {
            std::string which = route.name.empty() ? "route " + std::to_string(i + 1)
                                                   : "route " + std::to_string(i + 1) + ", " +
                                                         xc_message_name(route.name);
            route.notes.push_back("The file holds " + std::to_string(routes.size()) +
                                  " routes: took " + which);
        }
        return read_points(points, route, error);
    }
    return read_points(xml_children(root, "wpt"), route, error);
}
