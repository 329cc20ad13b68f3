// RNAV reference of a point.
#include "geo/rnav_reference.h"

#include "geo/geodesy.h"

// Takes the true course and distance from the reference to the point, then applies ref_var to that
// course.
rnav_reference rnav_reference_of(int32_t ref_lat, int32_t ref_lon, int8_t ref_var, int32_t lat,
                                 int32_t lon) {
    const gc_leg leg = gc_course_distance(ref_lat, ref_lon, lat, lon);
    return {leg.course, add_variation(leg.course, ref_var), leg.distance};
}
