// Inside the exchange library: the writer and reader of each format and what they share.
// Everything here works on UTF-8 text; exchange.cpp converts to and from code page 437.
#pragma once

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
};

struct xc_file_route {
    std::string name;  // UTF-8
    std::vector<xc_file_point> points;
};

// Writers: the plan's bytes, or false with out.error.
bool gpx_write(const xc_plan& plan, xc_output& out);
bool fpl_write(const xc_plan& plan, xc_output& out);
bool fms_write(const xc_plan& plan, xc_output& out);
bool icao_write(const xc_plan& plan, xc_output& out);

// Readers of a parsed document whose root is <gpx> / <flight-plan>: the route, or false
// with the reason in `error`.
bool gpx_read(const xmlNode* root, xc_file_route& route, std::string& error);
bool fpl_read(const xmlNode* root, xc_file_route& route, std::string& error);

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

// Code-page-437 text as UTF-8 for a file (the other way is platform/cp437.h's
// utf8_to_cp437).
std::string xc_to_utf8(std::string_view cp437);

// The exchange names of the plan's points, UTF-8.
std::vector<std::string> xc_names_utf8(const xc_plan& plan);
// The name a file shows for a point, cut for a message.
std::string xc_message_name(std::string_view name);
// A route name for the files: the plan's, or "FIRST LAST" of its exchange names.
std::string xc_route_title(const xc_plan& plan);
// The type word of a kind as the Garmin format writes it ("AIRPORT" ... "USER WAYPOINT").
const char* xc_fpl_type(xc_kind kind);
