// Geodesy: great-circle geometry on internal coordinates and navaid service ranges.
//
// The earth is a sphere on which one nautical mile is one minute of arc of a great
// circle, so distances are central angles in minutes of arc and no earth radius is
// used. Coordinates are internal coordinates: signed 32-bit thousandths of an
// arc-second (milliarcseconds, "mas"; 3,600,000 per degree, 60,000 per nautical mile
// along a meridian), latitude north positive, longitude WEST positive: a longitude that
// grows is a point farther west. Courses and bearings are degrees true, clockwise from
// north; distances are nautical miles (nm); altitudes feet; magnetic variation whole
// degrees, west positive, and magnetic = true + variation. A double becomes a
// coordinate by truncation toward zero.
//
// Every function is pure: no state, no allocation, no errors and no exceptions. The
// arguments of acos and asin are held within -1 .. 1 so that rounding near coincident
// points or right angles gives the limiting value rather than NaN; degenerate geometry
// (parallel radials, a course straight at or away from a station) gets the limiting
// answer documented at each function.
#pragma once

#include <cstdint>

inline constexpr double MAS_TO_RAD = 4.848136811095361e-09;  // radians per mas
inline constexpr double RAD_TO_MAS = 206264806.24709636;     // mas per radian
inline constexpr double NM_TO_RAD = 0.000290888208665727;    // radians per nm
inline constexpr double RAD_TO_NM = 3437.746770784939;       // nm per radian
inline constexpr double DEG_TO_RAD = 0.0174532925199433;     // radians per degree
inline constexpr double RAD_TO_DEG = 57.29577951308232;      // degrees per radian
inline constexpr double MAS_PER_NM = 60000.0;                // mas per nm of latitude
inline constexpr double PI = 3.141592653589793;

// Service-volume parameters of `service_range`, fixed for the life of the program.
inline constexpr int32_t TVOR_ALT_LIMIT = 99999;  // feet: terminal VORs serve below this
inline constexpr double TVOR_RANGE = 25.0;        // nm: range of a terminal VOR
inline constexpr int32_t LVOR_ALT_CAP = 18000;    // feet: low-VOR range stops growing here
inline constexpr double LVOR_GROWTH = 0.004;      // nm per foot above 1000 feet (low VOR)

// A position in internal coordinates (mas, latitude north and longitude west positive).
struct geo_point {
    int32_t lat;
    int32_t lon;
};

// Initial true course (degrees, 0 .. 360) and great-circle distance (nm) of a leg.
struct gc_leg {
    double course;
    double distance;
};

// Initial true course and distance from point 1 to point 2. Points on one meridian get
// course 0 (north) or 180 (south) and exactly |lat1 - lat2| / 60000 nm; points on one
// parallel 90 (east) or 270 (west); a point with itself course 0 and distance 0.
gc_leg gc_course_distance(int32_t lat1, int32_t lon1, int32_t lat2, int32_t lon2);

// The distance (nm) of `gc_course_distance`, computed on its own as a float for the
// routers' tight loops.
float gc_distance(int32_t lat1, int32_t lon1, int32_t lat2, int32_t lon2);

// The point reached from (lat, lon) along a true course (degrees) after a distance
// (nm, not negative: a negative one mirrors only the latitude). Courses of exactly 0
// and 180 keep the longitude bit for bit. A start at a pole keeps its longitude.
geo_point gc_project(int32_t lat, int32_t lon, double course, double distance);

// Where true course 1 from station 1 meets true course 2 from station 2, by the
// spherical law of sines on the base line with the angle at the intersection taken as
// 180 degrees less the angles at the stations, as on a plane (close for the triangles
// of radio navigation, a few hundredths of a degree at 60 nm). No test is made that the point lies
// ahead of both stations: when the angles at the stations add up to more than 180 degrees the point
// lies on the reciprocal of course 2. Parallel courses, which never meet, and courses
// along the base line give station 2's own position.
geo_point radial_intersection(int32_t lat1, int32_t lon1, double course1, int32_t lat2,
                              int32_t lon2, double course2);

// Flat-triangle estimate of the distance (nm) still to fly along a true course
// (degrees) before leaving a service circle of `range` nm, from a point at `radial`
// (degrees, station to point) and `distance` nm from the station. Outside the circle
// (or with no range) it is 0; at the station it is the range; straight at the station
// range + distance, straight away from it range - distance.
double dist_to_service_edge(double radial, double course, double distance, double range);

// An angle (degrees) brought into 0 .. 360 by one step of 360: -10 is 350, 370 is 10,
// 360 is 0. Arguments are expected within -360 .. 720.
double norm360(double angle);

// The course the other way, for a course of 0 to 360 degrees: course + 180 below 180,
// course - 180 from there on.
double reciprocal(double course);

// The angle between two directions (degrees), 0 to 180 whatever turns they hold.
double angle_between(double a, double b);

// `norm360` for 16-bit whole degrees.
int16_t norm360_int(int16_t angle);

// Magnetic direction (degrees) of a true one with a variation (whole degrees, west
// positive): norm360(direction + variation).
double add_variation(double direction, int8_t variation);

// Reception range (nm) of a navaid by its three-character facility type and the
// altitude flown (feet), never less than `min_range` (nm). Airports and fixes have
// none; NDBs by power class; VORs by class and altitude.
double service_range(double min_range, const char* fac, uint16_t altitude);

// Reception range (nm) of a navaid as the VOR router uses it, by facility type and
// altitude (feet). `use_maa` is the configuration flag "Auto-route use MAA": when set,
// VORs that are neither high, unspecified nor terminal serve only up to 18000 feet.
double router_service_range(const char* fac, uint16_t altitude, bool use_maa);
