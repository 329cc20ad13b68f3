// Little Navmap flight plan (.lnmpln), in the order its schema gives:
//
//   <LittleNavmap xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"
//                 xsi:noNamespaceSchemaLocation="https://www.littlenavmap.org/schema/lnmpln.xsd">
//     <Flightplan>
//       <Header>
//         <FlightplanType>VFR</FlightplanType>     IFR when a leg follows an airway
//         <CruisingAlt>6500</CruisingAlt>           feet
//         <CruisingAltF>6500</CruisingAltF>
//         <CreationDate>2026-12-24T12:00:00+00:00</CreationDate>
//         <FileVersion>1.0</FileVersion>
//         <ProgramName>ZELM</ProgramName>
//       </Header>
//       <Waypoints>
//         <Waypoint>
//           <Name>SAN FRANCISCO INTL</Name>        when the point has a name
//           <Ident>KSFO</Ident>
//           <Region>K2</Region>                     a published record's region
//           <Airway>V25</Airway>                    the airway leading to the point
//           <Type>AIRPORT</Type>                    AIRPORT VOR NDB WAYPOINT USER
//           <Pos Lon="-122.375417" Lat="37.618806" Alt="13"/>   Alt: feet at the point
//         </Waypoint> ...
//
// A user waypoint's identifier is mended to letters and digits (at most 12). Little
// Navmap alone reads the format; its own exports of other formats come back here.

#include "planner/exchange/codecs.h"

namespace {

const char* lnm_type(xc_kind kind) {
    switch (kind) {
        case XC_AIRPORT:
            return "AIRPORT";
        case XC_VOR:
            return "VOR";
        case XC_NDB:
            return "NDB";
        case XC_FIX:
            return "WAYPOINT";
        case XC_USER:
            break;
    }
    return "USER";
}

}  // namespace

bool lnmpln_write(const xc_plan& plan, xc_output& out) {
    std::vector<std::string> names =
        xc_export_names(plan, XC_FPL_IDENT_MAX, out.mended, XC_MEND_USER);
    xml_writer w;
    w.start("LittleNavmap");
    w.attribute("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
    w.attribute("xsi:noNamespaceSchemaLocation", "https://www.littlenavmap.org/schema/lnmpln.xsd");
    w.start("Flightplan");
    w.start("Header");
    w.element("FlightplanType", xc_flies_airways(plan) ? "IFR" : "VFR");
    w.element("CruisingAlt", std::to_string(plan.altitude));
    w.element("CruisingAltF", std::to_string(plan.altitude));
    w.element("CreationDate", xc_utc_text(plan.created, "%Y-%m-%dT%H:%M:%S+00:00"));
    w.element("FileVersion", "1.0");
    w.element("ProgramName", "ZELM");
    w.end();
    w.start("Waypoints");
    for (std::size_t i = 0; i < plan.points.size(); ++i) {
        const xc_point& p = plan.points[i];
        xc_kind kind = xc_export_kind(p);
        w.start("Waypoint");
        std::string name = xc_point_description(p.wpt);
        if (!name.empty()) w.element("Name", xc_to_utf8(name));
        w.element("Ident", names[i]);
        std::string region = kind == XC_USER ? "" : xc_country_code(p.state);
        if (!region.empty()) w.element("Region", region);
        std::string airway = xc_leg_airway(plan, i);
        if (!airway.empty()) w.element("Airway", airway);
        w.element("Type", lnm_type(kind));
        w.start("Pos");
        w.attribute("Lon", xc_degrees(xc_lon_degrees(p.wpt.lon)));
        w.attribute("Lat", xc_degrees(xc_lat_degrees(p.wpt.lat)));
        w.attribute("Alt", std::to_string(p.wpt.altitude));
        w.end();
        w.end();
    }
    w.end();
    w.end();
    w.end();
    return xc_finish_xml(w, out, "Unable to write the flight plan file");
}
