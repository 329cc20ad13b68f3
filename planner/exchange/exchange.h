// Flight-plan exchange: the route as the files and strings that panel navigators,
// tablets, simulators, filing forms and map programs read, and back.
//
// One codec per format:
//   XC_GPX     GPX 1.1, one <rte> of <rtept> (import also takes a <wpt> list when the
//              file has no route, and the first route of several, saying so)
//   XC_FPL     Garmin FlightPlan v1 .fpl (import reads UTF-8 and UTF-16 with a BOM)
//   XC_FMS     X-Plane 11/12 .fms, version 1100
//   XC_ICAO    the route of an ICAO flight plan, item 15 (import from a text file)
//   XC_PLN     Microsoft Flight Simulator .pln (FSX, P3D, MSFS)
//   XC_FGFS    FlightGear route manager XML (PropertyList version 2; import also
//              reads version 1)
//   XC_LNMPLN  Little Navmap .lnmpln (export only)
//   XC_KML     KML for Google Earth: the route as a line at its altitudes with a
//              labelled placemark per point (export only)
//
// Contract:
//   - The codecs are pure: a plan in, bytes out (`xc_export`); bytes in, a list of
//     points out (`xc_import`). They touch no global state; the database is reached
//     only through the look-up functions the caller hands to `xc_import`.
//     planner/exchange/exchange_route.h joins them to the route table.
//   - Export writes the points to fly: the tops of climb and descent, which the
//     navigation log computes, are left out, and a leg keeps the airway it is flown on.
//     A published database record goes out as its kind (airport, VOR, NDB,
//     intersection) with its region; every other point (the pilot's own records, lat/
//     lon, radial/distance, RNAV and crossing points) as a user waypoint with its
//     coordinates. Positions are written with 6 decimals, north and east positive.
//   - Every point has an exchange name (`xc_point_name`). A name the format does not
//     allow is mended by one rule (`xc_mend_name`) and every mended name is reported
//     in `xc_output::mended` as "OLD -> NEW".
//   - The cruise altitude goes out where the format has a place for it (.pln
//     CruisingAlt, FlightGear cruise, .lnmpln header, ICAO level); the altitude at
//     each point where the format has one per point (GPX ele, .fms, KML).
//   - Import keeps every point it reads, in order. A point is the database fix of its
//     name when the database holds one within XC_MATCH_NM of the file's position,
//     else a lat/lon point named as in the file. A plan's cruise altitude (ForeFlight's
//     altitude-ft, .pln CruisingAlt, FlightGear cruise, the highest point of .fms or
//     GPX, the ICAO level) comes back in `xc_import_result::altitude`.
//   - Refused: a document that is not well-formed or declares entities, a format not
//     known, a route point that names no table entry, a coordinate that is no number
//     or out of range, no points, more than XC_MAX_POINTS points or more than
//     XC_MAX_FILE_BYTES bytes: `xc_import` returns false with the reason in
//     `xc_import_result::error` and no points. libxml2's own message is part of the
//     reason and is never printed.
//   - Texts of the planner (names, identifiers) are code page 437; files are UTF-8
//     (or UTF-16 on import). The codecs convert; a character code page 437 lacks
//     becomes '?'.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/waypoint.h"
#include "navdb/record.h"

enum xc_format {
    XC_GPX = 0,
    XC_FPL = 1,
    XC_FMS = 2,
    XC_ICAO = 3,
    XC_PLN = 4,
    XC_FGFS = 5,
    XC_LNMPLN = 6,
    XC_KML = 7,
};
inline constexpr int XC_FORMATS = 8;

// An imported point is a database fix when its record lies within this distance of the
// file's position (nm).
inline constexpr double XC_MATCH_NM = 1.0;
// The most points an import may bring: the capacity of the route table.
inline constexpr int XC_MAX_POINTS = 100;
// The largest file an import reads. A plan of 100 points is a few tens of kilobytes,
// a GPX file with a long track beside its route a few megabytes; the parsed document
// takes many times a file's size in memory.
inline constexpr std::size_t XC_MAX_FILE_BYTES = 16u << 20;

// The longest user waypoint name Microsoft's simulators take.
inline constexpr std::size_t XC_PLN_IDENT_MAX = 10;

// Limits of the Garmin format: identifiers are upper-case letters and digits, route
// names letters, digits and blanks.
inline constexpr std::size_t XC_FPL_IDENT_MAX = 12;
inline constexpr std::size_t XC_FPL_ROUTE_NAME_MAX = 25;

// What kind of point a route waypoint is to the outside world.
enum xc_kind { XC_AIRPORT, XC_VOR, XC_NDB, XC_FIX, XC_USER };

// One route point for export: the waypoint as the route table holds it, the state code
// of its database record ("CA", blanks when there is none) and whether that record
// comes from the published data (false for a record the pilot added).
struct xc_point {
    waypoint wpt;
    char state[2];
    bool published = true;
};

// A route for export.
struct xc_plan {
    std::vector<xc_point> points;
    std::string name;         // route name (code page 437), may be empty
    uint16_t altitude = 0;    // cruise altitude, feet; 0 = not set
    float tas = 0;            // cruise true airspeed, knots
    std::string cycle;        // AIRAC cycle of the data ("1310"); empty when unknown
    std::time_t created = 0;  // when the plan is written (the .fpl's <created>, UTC)
};

struct xc_output {
    std::string bytes;                // the file, or the ICAO route string
    std::vector<std::string> mended;  // "OLD -> NEW" for each name changed to fit
    std::string error;                // why nothing was written (xc_export false)
};

// A database record offered for an identifier, with its record pointer.
struct xc_candidate {
    nav_record rec;
    int16_t ptr;
};
// The records of an identifier (5 characters, upper case, blank-padded); deleted
// records are not offered.
using xc_lookup = std::function<std::vector<xc_candidate>(const char ident[IDENT_LEN])>;

struct xc_import_point {
    std::string name;    // the name in the file, code page 437
    int32_t lat = 0;     // the file's position, internal coordinates
    int32_t lon = 0;     //   (west positive)
    bool found = false;  // a database record of that name lies within XC_MATCH_NM
    xc_candidate fix{};  // that record, when found
    std::string via;     // the airway the file names for the leg to the point, or ""
    // A bearing/distance point of an ICAO route ("SFO090025"): its navaid, the true
    // bearing and the distance from it.
    bool has_reference = false;
    xc_candidate reference{};
    float radial = 0, distance = 0;
};

struct xc_import_result {
    xc_format format = XC_GPX;
    std::string route_name;  // the file's route name (code page 437), may be empty
    std::vector<xc_import_point> points;
    uint16_t altitude = 0;           // the plan's cruise altitude, feet; 0 = none given
    float tas = 0;                   // its cruising speed, knots (ICAO); 0 = none given
    std::vector<std::string> notes;  // what the pilot should know ("3 routes: took ...")
    std::string error;               // the reason of a refusal
};

// The fixes of an airway from one point to another, for the ICAO route string: the
// caller's database expands it. Given the airway, the entry fix and the exit fix's
// identifier, it gives the exit fix's record; false when the airway does not join them.
using xc_airway_exit = std::function<bool(const std::string& airway, const xc_candidate& entry,
                                          const char exit[IDENT_LEN], xc_candidate& found)>;

// Writes the plan in the format. False (with out.error) for an empty route or when the
// XML library fails.
bool xc_export(xc_format format, const xc_plan& plan, xc_output& out);

// Reads a .fpl, GPX, .fms, .pln or FlightGear file or a text holding an ICAO route
// string, telling them apart by their content, and resolves its points through
// `lookup` (and an ICAO string's airways through `airway`, when given). False with the
// reason in out.error when refused.
bool xc_import(std::string_view bytes, const xc_lookup& lookup, xc_import_result& out,
               const xc_airway_exit& airway = {});
// Whether the format can be read.
bool xc_can_import(xc_format format);

// The format's name as the user chooses it ("gpx", "fpl", "fms", "icao", "pln",
// "fgfs", "lnmpln", "kml") and its file extension (".gpx", ".fpl", ".fms", ".txt",
// ".pln", ".fgfp", ".lnmpln", ".kml").
const char* xc_format_name(xc_format format);
const char* xc_format_extension(xc_format format);
// The format of a name ("gpx" ...; any case); -1 when there is none.
int xc_format_of(std::string_view name);

// Helpers shared by the codecs and their tests.

// The name a file shows for a point, cut for a message.
std::string xc_message_name(std::string_view name);

xc_kind xc_point_kind(const waypoint& w);
// The kind a point goes out as: a record the pilot added himself is known to no other
// program's database, and goes as a user waypoint.
xc_kind xc_export_kind(const xc_point& p);
// The exchange name of a point (code page 437, no padding): a database fix's identifier;
// "TOC" for the top of climb; "RN01"/"VR01" for automatic RNAV points; the typed entry
// text of an RNAV point ("SFO090025"), or its reference form when it has none; the name
// an imported point brought; otherwise the position as "3712N12225W".
std::string xc_point_name(const waypoint& w);
// Degrees and whole minutes as the ICAO form "3712N12225W" (11 characters).
std::string xc_lat_lon_name(int32_t lat, int32_t lon);
// The ICAO radial/distance form "SFO090025" from the point's reference VOR (magnetic
// radial, whole nm); empty when the point has no reference or is 1000 nm or more away.
std::string xc_reference_name(const waypoint& w);
// The name mending rule: letters turned to upper case, every character but A-Z and 0-9
// dropped (blanks too, unless `keep_blanks`, where runs of blanks become one and none
// lead or trail), then cut to `max` characters; a name left empty becomes "WPT".
std::string xc_mend_name(std::string_view name, std::size_t max, bool keep_blanks = false);
// The two-character ICAO region of a US state or territory code ("CA" -> "K2"); empty
// when the code is not one.
std::string xc_country_code(const char state[2]);
// Decimal degrees with 6 decimals, as every format writes them.
std::string xc_degrees(double degrees);
double xc_lat_degrees(int32_t lat);
double xc_lon_degrees(int32_t lon);  // east positive
