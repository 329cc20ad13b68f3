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
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "navdb/airway_format.h"
#include "navdb/record.h"
#include "utilities/navimport/xp_input.h"

// `source` codes of the imported records (documented in the README).
inline constexpr uint8_t SOURCE_VERSION = 60;   // the version record "*****"
inline constexpr uint8_t SOURCE_APT = 61;       // airports from apt.dat
inline constexpr uint8_t SOURCE_NAV = 62;       // VORs and NDBs from nav.dat
inline constexpr uint8_t SOURCE_FIX = 63;       // intersections from fix.dat
inline constexpr uint8_t SOURCE_AWY_END = 64;   // intersections made at awy.dat's positions
inline constexpr uint8_t SOURCE_NASR_APT = 70;  // airports from APT_BASE
inline constexpr uint8_t SOURCE_NASR_NAV = 71;  // navaids from NAV_BASE
inline constexpr uint8_t SOURCE_NASR_FIX = 72;  // intersections from FIX_BASE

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
    // The aircraft the preferred routes are chosen for: its tower en-route control
    // class (J jet, M turboprop, P non-jet of 190 kt or more, Q non-jet below 190 kt:
    // a light aircraft) and the highest altitude it flies (feet; 0 = no limit).
    char aircraft_class = 'Q';
    int ceiling = 0;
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

// ---------------------------------------------------------------------------------
// The stages every source shares. A source fills an import_context with the airports,
// the navaids, the intersection candidates and the airway segments between them; the
// shared stages then choose the intersections, lay the records out in file order, mark
// the weather products and build the airway tables.

// Points sorted by latitude, for the nearest point within a radius. The distances are
// those of distance_nm to the bit; each point keeps the sines and cosines of its
// latitude and longitude so that a point plainly beyond the best so far is passed over
// without a call to the trigonometric functions.
class near_table {
  public:
    void add(xp_point p, size_t id);
    void finish();
    // The id of the nearest point within radius_nm of p (the lower id of equals), if any.
    std::optional<size_t> nearest(xp_point p, double radius_nm) const;

  private:
    struct item {
        xp_point p;
        size_t id;
        double cos_lat, sin_lat, cos_lon, sin_lon;
    };
    std::vector<item> items_;
};

// Record indexes by identifier.
using ident_map = std::unordered_map<std::string, std::vector<size_t>>;

// The nearest record of `ident` among `positions` within radius_nm of p.
std::optional<size_t> nearest_of(const ident_map& by_ident, const std::string& ident,
                                 const std::vector<xp_point>& positions, xp_point p,
                                 double radius_nm);

double distance_nm(xp_point a, xp_point b);

// A record with the fields every import sets: identifier, type, the published-data
// flag, source, position and time stamp.
nav_record base_record(const std::string& ident, const char* fac, xp_point pos, uint8_t source,
                       int32_t mtime);

// A record's identifier without its padding.
std::string ident_text(const nav_record& r);

// An airway end or route point: a navaid (index into vors, then ndbs) or an
// intersection candidate (index into fixes).
struct import_ref {
    bool navaid;
    size_t index;
};

// A segment between two records, with its altitudes in hundreds of feet: the MEA from
// a to b and from b to a, and the MAA.
struct import_segment {
    import_ref a, b;
    bool high;  // on a high-altitude airway (else low), for the fixes' usage bits
    int mea_fwd, mea_rev, maa;
    std::vector<std::string> names;  // the airways it belongs to, as published
};

struct import_context {
    const import_options& options;
    import_counts& n;
    std::vector<nav_record> airports, vors, ndbs;  // airfile.dat groups, in file order
    std::vector<std::string> airport_faa;          // per airport, the FAA's identifier where known
    std::vector<nav_record> fixes;                 // intersection candidates
    std::vector<char> fix_taken;                   // per candidate: written to intfile.dat
    std::vector<import_segment> segments;          // kept airway segments
    // Lookups over the navaids, built by index_navaids.
    ident_map navaid_by_ident;
    std::vector<xp_point> navaid_pos;
    // Set by lay_out: where each group went.
    size_t first_navaid = 0;
    std::vector<int32_t> fix_position;  // intfile.dat position per candidate, -1 if none

    import_context(const import_options& o, import_counts& counts) : options(o), n(counts) {}
    const nav_record& navaid(size_t i) const {
        return i < vors.size() ? vors[i] : ndbs[i - vors.size()];
    }
    xp_point position(import_ref r) const;
    // The record pointer of a laid-out record.
    int16_t pointer(import_ref r) const;
    void index_navaids();
};

// Marks the candidates on kept segments (all of them with --all-fixes) as taken, with
// the en-route usage bits of their airways.
void import_take_fixes(import_context& ctx);
// The version record, then airports, VORs, NDBs; the taken intersections.
void import_lay_out(import_context& ctx, const std::string& cycle, import_result* out);
// Weather products and the TWEB flag from the weather reporting locations.
void import_weather(const import_context& ctx, const std::vector<wxl_station>& wxl,
                    import_result* out);
// The airway tables of the kept segments.
void import_airway_tables(const import_context& ctx, import_result* out);
// The closing counts of what was written.
void import_count_written(const import_context& ctx, import_result* out);

// The limits of the database and the airway files that the result exceeds, one
// message each with the counts; empty when it fits.
std::vector<std::string> import_limit_problems(const import_result& result);

// The airway tables of a set of segments between database records.
struct awy_segment {
    std::string name;  // at most 6 characters
    int16_t ptr1;
    int16_t ptr2;
    uint16_t mea_fwd;  // hundreds of feet, ptr1 to ptr2
    uint16_t mea_rev;  // hundreds of feet, ptr2 to ptr1
    uint16_t maa;      // hundreds of feet
    uint16_t length;   // whole nm
    long order;        // input order, for a deterministic chaining
};

// Chains each airway's segments into route order (pieces joined with the gap flag on
// the node before each break), lays the airways out in name order and builds the
// name index and the fix-to-airway chains. Airways longer than the position field
// can hold are reported in *too_long and left out.
awy_files awy_build(std::vector<awy_segment> segments, std::vector<std::string>* too_long);
