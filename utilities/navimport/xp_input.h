// The published navigation data as navimport reads it: the X-Plane / FlightGear text
// files (apt.dat 1000, nav.dat 810, fix.dat 600, awy.dat 640, metar.dat), plain or
// gzip-compressed, and the FAA's weather reporting locations (WXL.txt).
//
// Each reader takes the rows navimport uses and skips the rest. Anything that stops a
// reader (a file that cannot be opened or read, a wrong version, a row it uses that
// does not parse) throws import_failure with a message naming the file and the line.
// Coordinates are internal coordinates (thousandths of an arc-second, latitude north
// and longitude WEST positive); text is kept as read (conversion comes later).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

struct import_failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct xp_point {
    int32_t lat;
    int32_t lon;
};

// Row codes of apt.dat headers.
inline constexpr int XP_LAND_AIRPORT = 1;
inline constexpr int XP_SEAPLANE_BASE = 16;
inline constexpr int XP_HELIPORT = 17;

struct xp_runway {
    xp_point end1;
    xp_point end2;
    bool helipad;  // a helipad has one point (end1 == end2)
};

struct xp_airport {
    int code;  // XP_LAND_AIRPORT, XP_SEAPLANE_BASE or XP_HELIPORT
    int elev;  // feet
    std::string ident;
    std::string name;
    std::vector<xp_runway> runways;
    long line;
};

// Row codes of nav.dat.
inline constexpr int XP_NDB = 2;
inline constexpr int XP_VOR = 3;
inline constexpr int XP_ILS_LOC = 4;
inline constexpr int XP_LOC = 5;
inline constexpr int XP_OUTER_MARKER = 7;
inline constexpr int XP_DME_PAIRED = 12;
inline constexpr int XP_DME = 13;

struct xp_navaid {
    int code;
    xp_point pos;
    int elev;       // feet
    int freq;       // kHz (NDB) or 1/100 MHz
    int range;      // nm
    double field7;  // VOR: slaved variation, degrees EAST positive
    std::string ident;
    std::string airport;  // localizers and markers: the airport they serve
    std::string name;
    long line;
};

struct xp_fix {
    xp_point pos;
    std::string ident;
    long line;
};

struct xp_segment {
    std::string ident1;
    xp_point pos1;
    std::string ident2;
    xp_point pos2;
    int level;  // 1 low, 2 high
    int base;   // hundreds of feet
    int top;    // hundreds of feet
    std::vector<std::string> names;
    long line;
};

struct wxl_station {
    std::string ident;
    xp_point pos;
    std::vector<std::string> services;
    long line;
};

struct xp_data {
    std::string cycle;  // data cycle from the version line ("2013.10"), may be empty
    std::vector<xp_airport> airports;
    std::vector<xp_navaid> navaids;
    std::vector<xp_fix> fixes;
    std::vector<xp_segment> segments;
    std::vector<std::string> metar;  // identifiers; empty when there is no metar.dat
    bool have_metar = false;
};

// The data file `base` ("apt.dat") of dir, plain or with ".gz"; "" when neither exists.
std::string xp_find_file(const std::string& dir, const std::string& base);

// Reads every file of an X-Plane directory; apt, nav, fix and awy are required.
xp_data xp_read_dir(const std::string& dir);

// The single readers, for one path each.
void xp_read_apt(const std::string& path, xp_data* data);
void xp_read_nav(const std::string& path, xp_data* data);
void xp_read_fix(const std::string& path, xp_data* data);
void xp_read_awy(const std::string& path, xp_data* data);
void xp_read_metar(const std::string& path, xp_data* data);
std::vector<wxl_station> wxl_read(const std::string& path);
