// Flight-plan exchange: the route as the files and strings that panel navigators,
// tablets, simulators and filing forms read, and back.
//
// Four codecs, one per format:
//   XC_GPX   GPX 1.1, one <rte> of <rtept> (export and import; import also takes a
//            <wpt> list when the file has no route)
//   XC_FPL   Garmin FlightPlan v1 .fpl: <created>, <waypoint-table>, <route>
//            (export and import; import reads UTF-8 and UTF-16 with a byte-order mark)
//   XC_FMS   X-Plane 11/12 .fms, version 1100 (export only)
//   XC_ICAO  the route of an ICAO flight plan, item 15 (export only)
//
// Contract:
//   - The codecs are pure: a plan in, bytes out (`xc_export`); bytes in, a list of
//     points out (`xc_import`). They touch no global state; the database is reached
//     only through the look-up function the caller hands to `xc_import`.
//     planner/exchange/exchange_route.h joins them to the route table.
//   - Export maps each point to the format's type: airport, VOR, NDB, intersection, and
//     a user (lat/lon) point for every point the planner made itself (lat/lon, RNAV and
//     two-radial points, "*RN"/"*VR" points, the top of climb). Positions are written
//     with 6 decimals, north and east positive.
//   - Every point has an exchange name (`xc_point_name`): a database fix its
//     identifier; a point of the planner's own a name that says where it is. A name the
//     format does not allow is mended by one rule (`xc_mend_name`) and every mended
//     name is reported in `xc_output::mended`.
//   - Import takes each point by identifier when the database holds a record of it
//     within XC_MATCH_NM of the file's position, else keeps it as a lat/lon point named
//     as in the file; an exported top of climb or descent is marked computed, for the
//     log to put back. A file that is not well-formed, a route point that names no
//     table entry, a coordinate that is no number or out of range, no points, more than
//     XC_MAX_POINTS points or more than XC_MAX_FILE_BYTES bytes are refused: `xc_import`
//     returns false with the reason in `xc_import_result::error` and no points.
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

enum xc_format { XC_GPX = 0, XC_FPL = 1, XC_FMS = 2, XC_ICAO = 3 };
inline constexpr int XC_FORMATS = 4;

// An imported point is a database fix when its record lies within this distance of the
// file's position (nm).
inline constexpr double XC_MATCH_NM = 1.0;
// The most points an import may bring: the capacity of the route table.
inline constexpr int XC_MAX_POINTS = 100;
// The largest file an import reads. A plan of 100 points is a few tens of kilobytes,
// a GPX file with a long track beside its route a few megabytes; the parsed document
// takes many times a file's size in memory.
inline constexpr std::size_t XC_MAX_FILE_BYTES = 16u << 20;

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
    // A top of climb or descent ("TOC", "TOD", no record of the name): a point the
    // navigation log computes, not one to fly to.
    bool computed = false;
};

struct xc_import_result {
    xc_format format = XC_GPX;
    std::string route_name;  // the file's route name (code page 437), may be empty
    std::vector<xc_import_point> points;
    std::string error;  // the reason of a refusal
};

// Writes the plan in the format. False (with out.error) for an empty route or when the
// XML library fails.
bool xc_export(xc_format format, const xc_plan& plan, xc_output& out);

// Reads a GPX or .fpl file, telling them apart by their content, and resolves its
// points through `lookup`. False with the reason in out.error when refused.
bool xc_import(std::string_view bytes, const xc_lookup& lookup, xc_import_result& out);

// The format's name as the user chooses it ("gpx", "fpl", "fms", "icao") and its file
// extension (".gpx", ".fpl", ".fms", ".txt").
const char* xc_format_name(xc_format format);
const char* xc_format_extension(xc_format format);
// The format of a name ("gpx" ...; any case); -1 when there is none.
int xc_format_of(std::string_view name);

// Helpers shared by the codecs and their tests.

xc_kind xc_point_kind(const waypoint& w);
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
