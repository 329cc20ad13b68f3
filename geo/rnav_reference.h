// RNAV reference of a point: the radial (true and magnetic) and distance at which a
// reference fix sees it, the way an RNAV receiver is set up. The magnetic radial uses
// the reference's own variation, as a VOR's radials do.
#pragma once

#include <cstdint>

struct rnav_reference {
    double true_radial;      // degrees true, 0 .. 360, from the reference to the point
    double magnetic_radial;  // the same with the reference's variation
    double distance;         // nm
};

// The reference of the point (lat, lon) from a fix at (ref_lat, ref_lon) whose magnetic
// variation is `ref_var` (whole degrees, west positive). All positions internal.
rnav_reference rnav_reference_of(int32_t ref_lat, int32_t ref_lon, int8_t ref_var, int32_t lat,
                                 int32_t lon);
