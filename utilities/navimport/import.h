// The mapping from published data to the database: which rows become records, the
// values of their fields, and the airway tables over them.
//
// import_build is a pure function of the data read and the options: it never touches
// the disk. It gives the records in file order (airfile.dat: the version record, the
// airports, the VORs, the NDBs; intfile.dat: the intersections), the three airway
// tables and the counts of what was taken and skipped. Limits are not checked here
// (see import_limit_problems), so that a refusal can name every count.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "navdb/airway_format.h"
#include "navdb/record.h"
#include "utilities/navimport/xp_input.h"

// `source` codes of the imported records (documented in the README).
inline constexpr uint8_t SOURCE_VERSION = 60;  // the version record "*****"
inline constexpr uint8_t SOURCE_APT = 61;      // airports from apt.dat
inline constexpr uint8_t SOURCE_NAV = 62;      // VORs and NDBs from nav.dat
inline constexpr uint8_t SOURCE_FIX = 63;      // intersections from fix.dat

// A box in signed degrees as internal coordinates (longitudes EAST positive here, as
// typed). A west edge east of the east edge wraps across 180 degrees.
struct geo_box {
    int32_t south = -90 * 3600000;
    int32_t west = -180 * 3600000;
    int32_t north = 90 * 3600000;
    int32_t east = 180 * 3600000;
    bool contains(xp_point p) const;  // p in internal form (longitude west positive)
};

// "SOUTH,WEST,NORTH,EAST"; false for anything else (south above north, out of range).
bool parse_box(const std::string& text, geo_box* box);

struct import_options {
    geo_box box;
    bool all_fixes = false;
    bool all_airports = false;
    int32_t mtime = 0;  // time stamp of every record
};

// What was read, taken and skipped, as labelled counts in the order first counted;
// printed by the program.
struct import_counts {
    std::vector<std::pair<std::string, long>> values;
    long& operator[](const std::string& label) {
        for (auto& v : values) {
            if (v.first == label) return v.second;
        }
        values.emplace_back(label, 0);
        return values.back().second;
    }
    long get(const std::string& label) const {
        for (const auto& v : values) {
            if (v.first == label) return v.second;
        }
        return 0;
    }
};

struct import_result {
    std::vector<nav_record> nav;   // airfile.dat in order
    std::vector<nav_record> ints;  // intfile.dat in order (navigation-record form)
    awy_files airways;
    import_counts counts;
};

import_result import_build(const xp_data& data, const std::vector<wxl_station>* wxl,
                           const import_options& options);

// The limits of the database and the airway files that the result exceeds, one
// message each with the counts; empty when it fits.
std::vector<std::string> import_limit_problems(const import_result& result);

// The airway tables of a set of segments between database records.
struct awy_segment {
    std::string name;  // at most 6 characters
    int16_t ptr1;
    int16_t ptr2;
    uint16_t base;    // hundreds of feet
    uint16_t top;     // hundreds of feet
    uint16_t length;  // whole nm
    long order;       // input order, for a deterministic chaining
};

// Chains each airway's segments into route order (pieces joined with the gap flag on
// the node before each break), lays the airways out in name order and builds the
// name index and the fix-to-airway chains. Airways longer than the position field
// can hold are reported in *too_long and left out.
awy_files awy_build(std::vector<awy_segment> segments, std::vector<std::string>* too_long);
