// The FAA's 28-day NASR subscription (CSV edition) as navimport reads it: the rows it
// uses of APT_BASE, APT_RWY, NAV_BASE, FIX_BASE, AWY_BASE, AWY_SEG_ALT and, when they
// are there, WXL_BASE with WXL_SVC and PFR_BASE with PFR_SEG.
//
// Columns are found by their names in each file's header, so the FAA may add or move
// columns. A missing required file or column, or a file that cannot be read, throws
// import_failure. A data row that cannot be used (a missing column, a number that does
// not parse, an unknown type, broken quoting) is refused: it is left out and described
// in `refused` as "FILE line N: why", and reading goes on. Coordinates are internal
// coordinates (longitude west positive); text is kept as read, without its padding.
#pragma once

#include <string>
#include <vector>

#include "utilities/navimport/import.h"
#include "utilities/navimport/xp_input.h"

struct nasr_airport {
    std::string site_no;    // the FAA's key, shared with APT_RWY
    char site_type = 'A';   // A airport, H heliport, C seaplane base, G, U, B
    std::string faa_ident;  // ARPT_ID
    std::string icao_ident;
    std::string name, city, state, country, notam;
    std::string use;        // FACILITY_USE_CODE: PU public, PR private
    std::string ownership;  // OWNERSHIP_TYPE_CODE: MA, MN, MR, CG are military
    std::string status;     // ARPT_STATUS: O operational, CI/CP closed
    xp_point pos{0, 0};
    int elev = 0;  // feet, truncated toward zero
    bool has_var = false;
    int var = 0;      // degrees, west positive
    long runway = 0;  // longest runway (helipads only when there is no runway), feet
    long line = 0;
};

struct nasr_navaid {
    std::string ident, type, status, dme_status, name, city, state, country, notam;
    std::string ndb_class, alt_code, dme_ssv;
    xp_point pos{0, 0};
    int elev = 0;
    bool has_var = false;
    int var = 0;   // degrees, west positive
    int freq = 0;  // kHz (NDB) or 1/100 MHz; 0 when none is given
    long line = 0;
};

struct nasr_fix {
    std::string ident, state, country, use, charts;
    xp_point pos{0, 0};
    long line = 0;
};

// One row of AWY_SEG_ALT: a point of an airway and the segment to the next point.
struct nasr_awy_point {
    std::string airway, location;  // AWY_ID; C contiguous US, A Alaska, H Hawaii
    long seq = 0;
    std::string point, type, state, country;
    bool gap = false;  // no airway from this point to the next
    int mea = -1;      // feet, -1 when none; for `mea_dir` when that is given
    int mea_dir = -1;  // degrees of the direction "NW BND" names, -1 for both directions
    int mea_opp = -1;  // feet, -1 when none: the other direction
    int maa = -1;      // feet, -1 when none
    long line = 0;
};

struct nasr_pfr_seg {
    long seq = 0;
    std::string value, type, nav_type, state;
    long line = 0;
};

struct nasr_pfr {
    std::string origin, dest, type;
    long route_no = 0;
    std::string alt, area;
    std::vector<nasr_pfr_seg> segs;  // in SEGMENT_SEQ order
    long line = 0;
};

struct nasr_data {
    std::string effective;  // "2026-02-19", the latest EFF_DATE of the subscription
    std::vector<nasr_airport> airports;
    std::vector<nasr_navaid> navaids;
    std::vector<nasr_fix> fixes;
    long airways_listed = 0;          // AWY_BASE rows
    std::vector<nasr_awy_point> awy;  // by airway, location and POINT_SEQ
    bool have_wxl = false;
    std::vector<wxl_station> wxl;
    bool have_pfr = false;
    std::vector<nasr_pfr> pfr;
    std::vector<std::string> refused;  // "FILE line N: why", in reading order
    import_counts read;                // rows read per file
};

nasr_data nasr_read_dir(const std::string& dir);

// Whether a NAV_TYPE word names a navaid (the point types of airway rows that are not
// one name fixes).
bool nasr_is_navaid_type(const std::string& type);

// The degrees of an "N BND" / "SE BND" direction; -1 for anything else.
int nasr_bound_degrees(const std::string& text);
