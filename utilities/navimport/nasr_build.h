// The mapping from the NASR subscription to the database, the airway tables and the
// preferred-route files.
//
// nasr_build is, like import_build, a pure function of the rows read and the options:
// it gives the records in file order, the airway tables, the preferred routes as
// waypoint lists named by their files, the counts, and the notes on what it had to
// leave out (an airway point that no row holds, a route point not in the database),
// each naming its file and line.
//
// What the rows become:
//   - Airports (APT_BASE, longest runway from APT_RWY): the identifier is the ICAO one
//     where the FAA gives one, else the FAA location identifier. Without --all-airports
//     only public-use and military land airports; with it also private ones,
//     heliports, seaplane bases and the rest. Closed sites are left out. Type "A",
//     then "M" for military or "P" for private use (military and private: "AMP").
//   - Navaids (NAV_BASE): VOR "V ", VOR/DME and DME "VD", VORTAC and TACAN "VT", the
//     third letter from the altitude code (T, L or VL, H or VH; else the DME service
//     volume; else U); NDB and NDB/DME "N" with the class of the FAA's designator
//     (compass locator C, MH L, H M, HH H). A navaid that is shut down carries the
//     out-of-service (NOTAM class I) flag. VOTs, fan markers and marine beacons are
//     left out.
//   - Intersections (FIX_BASE): "W" for waypoints (WP, MW, CN, VFR), else "I", with
//     the usage bits of the charts the FAA lists and of the airways they are on.
//     Without --all-fixes only the fixes on an airway or a preferred route.
//   - Airways (AWY_SEG_ALT in point order): each point resolved by name, type and
//     state; the MEA of each direction from the "NW BND" directions; the MAA; the
//     published gaps; a border crossing (a point without a type) joins its neighbours.
//   - Preferred routes (PFR_BASE, PFR_SEG): one file per city pair and altitude class,
//     "<DEPT><DEST>.PL" (low, tower en-route control) or ".PH" (high), the legs along
//     an airway expanded into its fixes.
#pragma once

#include <string>
#include <vector>

#include "formats/waypoint.h"
#include "utilities/navimport/import.h"
#include "utilities/navimport/nasr_input.h"

struct nasr_route_file {
    std::string name;  // "KSFOKLAX.PL"
    std::vector<waypoint> points;
};

struct nasr_result {
    import_result db;
    std::vector<nasr_route_file> routes;
    std::vector<std::string> notes;  // "FILE line N: what was left out"
};

nasr_result nasr_build(const nasr_data& data, const import_options& options);
