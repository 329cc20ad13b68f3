// Great-circle geometry and service ranges; see geodesy.h for units and conventions.
#include "geo/geodesy.h"

#include <cmath>
#include <cstdlib>
#include <span>

namespace {

// acos and asin of a value that rounding may have pushed just outside -1 .. 1.
double acos_safe(double x) {
    return std::acos(x > 1.0 ? 1.0 : (x < -1.0 ? -1.0 : x));
}
double asin_safe(double x) {
    return std::asin(x > 1.0 ? 1.0 : (x < -1.0 ? -1.0 : x));
}

// A double (mas) as a coordinate, truncated toward zero. A value no coordinate can hold
// (NaN, or beyond 32 bits) is held at the nearest representable one rather than left to
// undefined conversion.
int32_t to_coord(double mas) {
    if (std::isnan(mas)) return 0;
    if (mas >= 2147483647.0) return INT32_MAX;
    if (mas <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(mas);
}

// Range (nm) of a VOR that is neither terminal nor high at altitude h (feet): 40 nm up
// to 1000 feet, growing linearly to the cap altitude.
double low_vor_range(int32_t h) {
    if (h < 1000) return 40.0;
    const int32_t capped = h < LVOR_ALT_CAP ? h : LVOR_ALT_CAP;
    return 40.0 + (capped - 1000) * LVOR_GROWTH;
}

// Range (nm) of an NDB by the power class in its second type character; 0 for none.
double ndb_range(char power) {
    switch (power) {
        case 'C':
            return 15.0;
        case 'L':
            return 25.0;
        case 'M':
            return 50.0;
        case 'H':
            return 75.0;
        default:
            return 0.0;
    }
}

// One altitude band of a VOR's service volume: the range (nm) that holds below an
// altitude (feet). LOW_VOR stands for the growing range of `low_vor_range`.
struct range_band {
    int32_t below;
    double range;
};
constexpr double LOW_VOR = -1.0;
constexpr int32_t ANY_ALTITUDE = INT32_MAX;

constexpr range_band SVC_TERMINAL[] = {{TVOR_ALT_LIMIT, TVOR_RANGE}, {ANY_ALTITUDE, 0.0}};
constexpr range_band SVC_HIGH[] = {
    {14500, LOW_VOR}, {18000, 100.0}, {45000, 130.0}, {ANY_ALTITUDE, 100.0}};
constexpr range_band SVC_OTHER[] = {{18000, LOW_VOR}, {ANY_ALTITUDE, 60.0}};

// The VOR router's volumes: high and unspecified VORs alike, fixed low-altitude range.
constexpr range_band ROUTER_HIGH[] = {
    {14500, 40.0}, {18000, 100.0}, {45000, 130.0}, {ANY_ALTITUDE, 100.0}};
constexpr range_band ROUTER_TERMINAL[] = {{12001, 25.0}, {ANY_ALTITUDE, 0.0}};
constexpr range_band ROUTER_OTHER_MAA[] = {{18001, 40.0}, {ANY_ALTITUDE, 0.0}};
constexpr range_band ROUTER_OTHER[] = {{ANY_ALTITUDE, 40.0}};

// The range of the band an altitude (feet) falls in; the last band takes every altitude.
double band_range(std::span<const range_band> bands, uint16_t altitude) {
    for (const range_band& band : bands) {
        if (altitude < band.below) {
            return band.range == LOW_VOR ? low_vor_range(altitude) : band.range;
        }
    }
    return 0.0;
}

// The cosine of the angle at the earth's centre between two points (spherical law of
// cosines); `dlon` is the longitude difference.
double cos_central_angle(int32_t lat1, int32_t lat2, int64_t dlon) {
    const double phi1 = lat1 * MAS_TO_RAD;
    const double phi2 = lat2 * MAS_TO_RAD;
    return std::cos(phi2) * std::cos(phi1) * std::cos(static_cast<double>(dlon) * MAS_TO_RAD) +
           std::sin(phi1) * std::sin(phi2);
}

}  // namespace

gc_leg gc_course_distance(int32_t lat1, int32_t lon1, int32_t lat2, int32_t lon2) {
    // The difference of two valid longitudes fits 32 bits; 64 keeps wild ones defined.
    const int64_t dlon = static_cast<int64_t>(lon2) - lon1;
    if (dlon == 0) {
        if (lat1 == lat2) return {0.0, 0.0};
        const double dist = std::fabs(static_cast<double>(lat1) - lat2) / MAS_PER_NM;
        return {lat2 > lat1 ? 0.0 : 180.0, dist};
    }
    const double phi1 = lat1 * MAS_TO_RAD;
    const double phi2 = lat2 * MAS_TO_RAD;
    const double x = cos_central_angle(lat1, lat2, dlon);
    const double d = acos_safe(x);  // central angle, radians
    const double dist = d * 60.0 * RAD_TO_DEG;

    // Two points of one latitude lie on a great circle that bends towards the pole, not
    // on the parallel: the same formula holds for them.
    const double denom = std::cos(phi1) * std::sin(d);
    if (denom == 0.0) {
        // From a pole every way is south (north pole) or north (south pole); an
        // antipode has no single course and gets the same answer.
        return {dist == 0.0 ? 0.0 : (lat1 > 0 ? 180.0 : 0.0), dist};
    }
    double course = acos_safe((std::sin(phi2) - std::sin(phi1) * x) / denom) * RAD_TO_DEG;
    // The acos value is the course eastbound; a destination to the west (greater west
    // longitude) is 360 minus it.
    if (std::sin(lon2 * MAS_TO_RAD - lon1 * MAS_TO_RAD) >= 0.0) course = 360.0 - course;
    if (dist == 0.0) course = 0.0;
    return {course, dist};
}

float gc_distance(int32_t lat1, int32_t lon1, int32_t lat2, int32_t lon2) {
    const int64_t dlon = static_cast<int64_t>(lon2) - lon1;
    if (dlon == 0) {
        if (lat1 == lat2) return 0.0f;
        return static_cast<float>(std::fabs(static_cast<double>(lat1) - lat2) / MAS_PER_NM);
    }
    return static_cast<float>(acos_safe(cos_central_angle(lat1, lat2, dlon)) * RAD_TO_NM);
}

geo_point gc_project(int32_t lat, int32_t lon, double course, double distance) {
    if (course == 0.0) return {to_coord(lat + distance * MAS_PER_NM), lon};
    if (course == 180.0) return {to_coord(lat - distance * MAS_PER_NM), lon};

    const double phi = lat * MAS_TO_RAD;
    const double delta = distance * NM_TO_RAD;
    const double sin_phi2 = std::cos(course * DEG_TO_RAD) * std::sin(delta) * std::cos(phi) +
                            std::sin(phi) * std::cos(delta);
    const double phi2 = asin_safe(sin_phi2);
    const geo_point p{to_coord(phi2 * RAD_TO_MAS), lon};

    const double denom = std::cos(phi2) * std::cos(phi);
    if (denom == 0.0) return p;  // at a pole the longitude means nothing
    const double a = acos_safe((std::cos(delta) - std::sin(phi) * sin_phi2) / denom) * RAD_TO_MAS;
    // Courses below 180 lead east, toward smaller west longitudes.
    return {p.lat, to_coord(course < 180.0 ? lon - a : lon + a)};
}

geo_point radial_intersection(int32_t lat1, int32_t lon1, double course1, int32_t lat2,
                              int32_t lon2, double course2) {
    const gc_leg base12 = gc_course_distance(lat1, lon1, lat2, lon2);
    const gc_leg base21 = gc_course_distance(lat2, lon2, lat1, lon1);

    // Angles of the triangle at station 1, at station 2 and at the intersection.
    double a1 = std::fabs(base12.course - course1);
    if (a1 > 180.0) a1 = 360.0 - a1;
    double a2 = std::fabs(course2 - base21.course);
    if (a2 > 180.0) a2 = 360.0 - a2;
    const double a3 = 180.0 - a1 - a2;

    const double sin_a3 = std::sin(a3 * DEG_TO_RAD);
    if (std::fabs(sin_a3) < 1e-12) return {lat2, lon2};  // parallel or along the base line
    const double d23 =
        asin_safe(std::sin(base12.distance * NM_TO_RAD) * std::sin(a1 * DEG_TO_RAD) / sin_a3) *
        RAD_TO_NM;
    // Behind the stations the distance comes out negative. The projection takes the sign
    // of its distance only for the latitude, so go the other way along the reciprocal.
    if (d23 < 0.0) return gc_project(lat2, lon2, norm360(course2 + 180.0), -d23);
    return gc_project(lat2, lon2, course2, d23);
}

double dist_to_service_edge(double radial, double course, double distance, double range) {
    if (distance > range || range <= 0.0) return 0.0;
    // Angle at the point between the way back to the station and the course flown.
    double a = norm360(std::fabs(radial + 180.0 - course));
    if (a > 180.0) a = 360.0 - a;
    a *= DEG_TO_RAD;
    const double sin_a = std::sin(a);
    // Straight at the station or straight away: the triangle is flat, take its limit.
    if (std::fabs(sin_a) < 1e-12) return a < PI / 2 ? range + distance : range - distance;
    const double b = asin_safe(distance * sin_a / range);
    const double e = PI - b - a;
    return std::sin(e) * range / sin_a;
}

double norm360(double angle) {
    if (angle < 0.0) return angle + 360.0;
    if (angle < 360.0) return angle;
    return angle - 360.0;
}

double reciprocal(double course) {
    return course < 180.0 ? course + 180.0 : course - 180.0;
}

double angle_between(double a, double b) {
    double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

int16_t norm360_int(int16_t angle) {
    if (angle < 0) return static_cast<int16_t>(angle + 360);
    if (angle < 360) return angle;
    return static_cast<int16_t>(angle - 360);
}

double add_variation(double direction, int8_t variation) {
    return norm360(direction + variation);
}

double service_range(double min_range, const char* fac, uint16_t altitude) {
    double range = 0.0;  // airports, intersections and every class not below
    if (fac[0] == 'N') {
        range = ndb_range(fac[1]);
    } else if (fac[0] == 'V' && fac[2] == 'T') {
        range = band_range(SVC_TERMINAL, altitude);
    } else if (fac[0] == 'V' && fac[2] == 'H') {
        range = band_range(SVC_HIGH, altitude);
    } else if (fac[0] == 'V') {
        range = band_range(SVC_OTHER, altitude);
    }
    return range < min_range ? min_range : range;
}

double router_service_range(const char* fac, uint16_t altitude, bool use_maa) {
    if (fac[0] == 'N') return ndb_range(fac[1]);
    if (fac[0] != 'V') return 0.0;
    if (fac[2] == 'H' || fac[2] == 'U') return band_range(ROUTER_HIGH, altitude);
    if (fac[2] == 'T') return band_range(ROUTER_TERMINAL, altitude);
    if (use_maa) return band_range(ROUTER_OTHER_MAA, altitude);
    return band_range(ROUTER_OTHER, altitude);
}
