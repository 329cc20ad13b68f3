// GPX 1.1: the route as one <rte>, and a route read back from a <rte> or a <wpt> list.
//
//   <gpx version="1.1" creator="ZELM" xmlns="http://www.topografix.com/GPX/1/1">
//     <rte>
//       <name>route name</name>
//       <rtept lat="37.618806" lon="-122.375417">   decimal degrees, north/east positive
//         <ele>4.0</ele>                            planned altitude at the point, metres
//         <name>KSFO</name>                         the exchange name
//         <desc>SAN FRANCISCO INTL</desc>           the waypoint's name, when it has one
//         <type>AIRPORT</type>                      AIRPORT, VOR, NDB, INT, USER WAYPOINT
//       </rtept> ...
//
// The schema's order within a point is ele, name, desc, type. GPX names have no limits,
// so nothing is mended.
#include <cstdio>

#include "planner/exchange/codecs.h"

namespace {

constexpr char GPX_NS[] = "http://www.topografix.com/GPX/1/1";
constexpr double METRES_PER_FOOT = 0.3048;

// The points of a <rte> or of the <wpt> list: lat and lon attributes, an optional name.
bool read_points(const std::vector<xmlNode*>& nodes, xc_file_route& route, std::string& error) {
    for (const xmlNode* n : nodes) {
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
        std::string desc = xc_field(p.name, sizeof p.name);
        if (!desc.empty()) w.element("desc", xc_to_utf8(desc));
        w.element("type", xc_fpl_type(xc_point_kind(p)));
        w.end();
    }
    w.end();
    w.end();
    if (!w.finish(out.bytes)) {
        out.error = "Unable to write the GPX file";
        return false;
    }
    return true;
}

bool gpx_read(const xmlNode* root, xc_file_route& route, std::string& error) {
    // The first route that has points; else the waypoints in their order.
    for (const xmlNode* rte : xml_children(root, "rte")) {
        std::vector<xmlNode*> points = xml_children(rte, "rtept");
        if (points.empty()) continue;
        route.name = xml_child_text(rte, "name");
        return read_points(points, route, error);
    }
    return read_points(xml_children(root, "wpt"), route, error);
}
