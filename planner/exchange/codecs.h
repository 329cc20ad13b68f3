// Inside the exchange library: the writer and reader of each format and what they share.
// Everything here works on UTF-8 text; exchange.cpp converts to and from code page 437.
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "planner/exchange/exchange.h"
#include "planner/exchange/xml.h"

// A point as a file holds it, before it is looked up: its name (UTF-8) and position in
// decimal degrees, north and east positive, already checked to lie on the earth.
struct xc_file_point {
    std::string name;
    double lat = 0;
    double lon = 0;
    std::string via;  // the airway of the leg to the point (UTF-8), "" for none
    // A bearing/distance point ("SFO090025"): its navaid, true bearing and distance.
    bool has_reference = false;
    xc_candidate reference{};
    double radial = 0, distance = 0;
};

struct xc_file_route {
    std::string name;  // UTF-8
    std::vector<xc_file_point> points;
    double altitude = 0;  // cruise altitude, feet; 0 = none given
    double tas = 0;       // cruising speed, knots; 0 = none given
    std::vector<std::string> notes;
};

// Writers: the plan's bytes, or false with out.error. The plan holds the points to fly
// (no top of climb or descent).
bool gpx_write(const xc_plan& plan, xc_output& out);
bool fpl_write(const xc_plan& plan, xc_output& out);
bool fms_write(const xc_plan& plan, xc_output& out);
bool icao_write(const xc_plan& plan, xc_output& out);
bool pln_write(const xc_plan& plan, xc_output& out);
bool fgfs_write(const xc_plan& plan, xc_output& out);
bool lnmpln_write(const xc_plan& plan, xc_output& out);
bool kml_write(const xc_plan& plan, xc_output& out);

// Readers of a parsed document whose root is <gpx> / <flight-plan> / <SimBase.Document>
// / <PropertyList>: the route, or false with the reason in `error`.
bool gpx_read(const xmlNode* root, xc_file_route& route, std::string& error);
bool fpl_read(const xmlNode* root, xc_file_route& route, std::string& error);
bool pln_read(const xmlNode* root, xc_file_route& route, std::string& error);
bool fgfs_read(const xmlNode* root, xc_file_route& route, std::string& error);
// Readers of text: whether the text looks like the format, and its route.
bool fms_is(std::string_view text);
bool fms_read(std::string_view text, xc_file_route& route, std::string& error);
bool icao_is(std::string_view text);
bool icao_read(std::string_view text, const xc_lookup& lookup, const xc_airway_exit& airway,
               xc_file_route& route, std::string& error);

// Which points' names xc_export_names mends: every point's, or the user waypoints' alone
// (a format that takes a published record's name as it is).
enum xc_mend_scope { XC_MEND_ALL, XC_MEND_USER };
// The name each point goes out under: its exchange name (UTF-8), mended to at most
// `max` letters and digits when max > 0 (a published identifier is one already); each
// change is listed in `mended`.
std::vector<std::string> xc_export_names(const xc_plan& plan, std::size_t max,
                                         std::vector<std::string>& mended,
                                         xc_mend_scope scope = XC_MEND_ALL);
// The time in UTC as strftime's `format` writes it (at most 39 characters).
std::string xc_utc_text(std::time_t t, const char* format);
// Ends the document into out.bytes; false with `error` in out.error when writing failed.
bool xc_finish_xml(xml_writer& w, xc_output& out, const char* error);
// Adds "FROM -> TO" to the list unless it is there.
void xc_note_mended(std::vector<std::string>& mended, const std::string& from,
                    const std::string& to);
// The airway the leg to point i is flown on: "" for a direct leg, for the first point,
// and where an end of the leg is an airport or a user waypoint (on no airway).
std::string xc_leg_airway(const xc_plan& plan, std::size_t i);
// Whether any leg is flown along an airway (an instrument plan to a simulator).
bool xc_flies_airways(const xc_plan& plan);
// The planned altitude at the point, feet.
double xc_point_feet(const waypoint& w);

// A decimal number as the formats write it: optional sign, digits, optional fraction or
// exponent, nothing else but surrounding blanks. False for anything else, NaN or
// infinity included.
bool xc_parse_number(std::string_view text, double& value);
// A latitude / longitude text checked for its range; false with the reason (naming the
// point) in `error`.
bool xc_parse_position(const std::string& lat_text, const std::string& lon_text,
                       const std::string& point, xc_file_point& p, std::string& error);

// A character field's text: up to its first NUL, trailing blanks dropped.
std::string xc_field(const char* field, std::size_t width);
// The airway the leg to the point is flown on; "" for a direct leg.
std::string xc_airway(const waypoint& w);

// The text describing a point beside its name: a database record's name; "" for a point
// of the planner's own (code page 437).
std::string xc_point_description(const waypoint& w);

// Code-page-437 text as UTF-8 for a file (the other way is platform/cp437.h's
// utf8_to_cp437).
std::string xc_to_utf8(std::string_view cp437);

// The exchange names of the plan's points, UTF-8.
std::vector<std::string> xc_names_utf8(const xc_plan& plan);
// A route name for the files: the plan's, or "FIRST LAST" of its exchange names.
std::string xc_route_title(const xc_plan& plan);
// The type word of a kind as the Garmin format writes it ("AIRPORT" ... "USER WAYPOINT").
const char* xc_fpl_type(xc_kind kind);
// A whole number of feet from a file's text ("6500", "6500.0"); false for anything else
// or outside 0 .. 65535.
bool xc_parse_feet(std::string_view text, double& feet);
