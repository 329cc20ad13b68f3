// Microsoft Flight Simulator flight plan (.pln: FSX, Prepar3D, MSFS 2020 and 2024).
//
//   <SimBase.Document Type="AceXML" version="1,0">
//     <Descr>AceXML Document</Descr>
//     <FlightPlan.FlightPlan>
//       <Title>KSFO to KSNS</Title>
//       <FPType>VFR</FPType>                     IFR when a leg follows an airway
//       <RouteType>LowAlt</RouteType>            IFR only; HighAlt from 18,000 ft
//       <CruisingAlt>6500</CruisingAlt>          feet
//       <DepartureID>KSFO</DepartureID>
//       <DepartureLLA>N37° 37' 7.70",W122° 22' 31.50",+000013.00</DepartureLLA>
//       <DestinationID> <DestinationLLA> <Descr>KSFO, KSNS</Descr>
//       <DepartureName> <DestinationName> <AppVersion> ...
//       <ATCWaypoint id="SAPID">                 one per point, airports included
//         <ATCWaypointType>Intersection</ATCWaypointType>   Airport VOR NDB User
//         <WorldPosition>N37° 3' 45.72",W121° 58' 13.08",+006500.00</WorldPosition>
//         <ATCAirway>V25</ATCAirway>             the airway the point is reached along
//         <ICAO><ICAORegion>K2</ICAORegion><ICAOIdent>SAPID</ICAOIdent></ICAO>
//       </ATCWaypoint> ...
//
// A user waypoint carries no ICAO block and a name of at most 10 letters and digits, as
// FSX and Prepar3D want it. The altitude of a position is the planned altitude at the
// point, in feet. Reading takes the waypoints with a WorldPosition (the degree sign may
// be '*' or missing), their airways, the title and CruisingAlt; a waypoint with no
// position (the MSFS 2024 EFB form, which names a fix only by its region) is refused
// by name, as its place cannot be known from the file.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "planner/exchange/codecs.h"

namespace {

const char* waypoint_type(xc_kind kind) {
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
    return "User";
}

// One coordinate as "N37° 37' 7.70\"".
std::string dms(double degrees, char positive, char negative) {
    long hundredths = std::lround(std::fabs(degrees) * 360000.0);
    long deg = hundredths / 360000;
    long min = hundredths / 6000 % 60;
    double sec = static_cast<double>(hundredths % 6000) / 100.0;
    char text[48];
    std::snprintf(text, sizeof text, "%c%ld\xC2\xB0 %ld' %.2f\"", degrees < 0 ? negative : positive,
                  deg, min, sec);
    return text;
}

std::string world_position(const waypoint& w) {
    char alt[24];
    std::snprintf(alt, sizeof alt, "%+010.2f", xc_point_feet(w));
    return dms(xc_lat_degrees(w.lat), 'N', 'S') + "," + dms(xc_lon_degrees(w.lon), 'E', 'W') + "," +
           alt;
}

// "N37° 37' 7.70\"": the hemisphere letter, then degrees, minutes and seconds whatever
// stands between them.
bool read_dms(std::string_view text, char positive, char negative, double max, double& value) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (text.empty() || (text.front() != positive && text.front() != negative)) return false;
    bool neg = text.front() == negative;
    text.remove_prefix(1);
    double part[3] = {0, 0, 0};
    int n = 0;
    std::string s(text);
    const char* p = s.c_str();
    while (*p != '\0' && n < 3) {
        if ((*p >= '0' && *p <= '9') || *p == '.') {
            char* end = nullptr;
            part[n++] = std::strtod(p, &end);
            p = end;
        } else {
            ++p;
        }
    }
    if (n == 0 || part[1] >= 60 || part[2] >= 60) return false;
    value = part[0] + part[1] / 60 + part[2] / 3600;
    if (value > max) return false;
    if (neg) value = -value;
    return true;
}

}  // namespace

bool pln_write(const xc_plan& plan, xc_output& out) {
    std::vector<std::string> names =
        xc_export_names(plan, XC_PLN_IDENT_MAX, out.mended, XC_MEND_USER);
    const xc_point& dep = plan.points.front();
    const xc_point& des = plan.points.back();
    bool ifr = xc_flies_airways(plan);

    xml_writer w;
    w.start("SimBase.Document");
    w.attribute("Type", "AceXML");
    w.attribute("version", "1,0");
    w.element("Descr", "AceXML Document");
    w.start("FlightPlan.FlightPlan");
    w.element("Title", names.front() + " to " + names.back());
    w.element("FPType", ifr ? "IFR" : "VFR");
    if (ifr) w.element("RouteType", plan.altitude >= 18000 ? "HighAlt" : "LowAlt");
    w.element("CruisingAlt", std::to_string(plan.altitude));
    w.element("DepartureID", names.front());
    w.element_quotes_raw("DepartureLLA", world_position(dep.wpt));
    w.element("DestinationID", names.back());
    w.element_quotes_raw("DestinationLLA", world_position(des.wpt));
    w.element("Descr", names.front() + ", " + names.back());
    w.element("DepartureName", xc_to_utf8(xc_point_description(dep.wpt)));
    w.element("DestinationName", xc_to_utf8(xc_point_description(des.wpt)));
    w.start("AppVersion");
    w.element("AppVersionMajor", "10");
    w.element("AppVersionBuild", "61472");
    w.end();
    for (std::size_t i = 0; i < plan.points.size(); ++i) {
        const xc_point& p = plan.points[i];
        xc_kind kind = xc_export_kind(p);
        w.start("ATCWaypoint");
        w.attribute("id", names[i]);
        w.element("ATCWaypointType", waypoint_type(kind));
        w.element_quotes_raw("WorldPosition", world_position(p.wpt));
        std::string airway = xc_leg_airway(plan, i);
        if (!airway.empty()) w.element("ATCAirway", airway);
        if (kind != XC_USER) {
            w.start("ICAO");
            std::string region = xc_country_code(p.state);
            if (kind != XC_AIRPORT && !region.empty()) w.element("ICAORegion", region);
            w.element("ICAOIdent", names[i]);
            w.end();
        }
        w.end();
    }
    w.end();
    w.end();
    return xc_finish_xml(w, out, "Unable to write the flight plan file");
}

bool pln_read(const xmlNode* root, xc_file_route& route, std::string& error) {
    const xmlNode* plan = xml_child(root, "FlightPlan.FlightPlan");
    if (plan == nullptr) {
        error = "A .pln file without its FlightPlan.FlightPlan";
        return false;
    }
    route.name = xml_child_text(plan, "Title");
    double feet = 0;
    if (xc_parse_feet(xml_child_text(plan, "CruisingAlt"), feet)) route.altitude = feet;
    for (const xmlNode* n : xml_children(plan, "ATCWaypoint")) {
        xc_file_point p;
        if (!xml_attribute(n, "id", p.name))
            p.name = xml_child_text(xml_child(n, "ICAO"), "ICAOIdent");
        std::string where = xc_message_name(p.name);
        std::string pos = xml_child_text(n, "WorldPosition");
        if (pos.empty()) {
            error = "No position for " + where + " in the .pln file";
            return false;
        }
        std::size_t comma = pos.find(',');
        std::size_t comma2 = comma == std::string::npos ? comma : pos.find(',', comma + 1);
        std::string_view text(pos);
        std::string_view lon_text =
            comma == std::string::npos
                ? std::string_view()
                : text.substr(comma + 1,
                              comma2 == std::string::npos ? std::string::npos : comma2 - comma - 1);
        if (comma == std::string::npos || !read_dms(text.substr(0, comma), 'N', 'S', 90, p.lat) ||
            !read_dms(lon_text, 'E', 'W', 180, p.lon)) {
            error = "Bad position for " + where + " in the .pln file";
            return false;
        }
        p.via = xml_child_text(n, "ATCAirway");
        route.points.push_back(p);
    }
    return true;
}
