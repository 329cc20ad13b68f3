// Great-circle geometry and service ranges against reference cases. Reference courses,
// distances and points come from the atan2/haversine and vector forms of the same
// spherical problems, computed independently of the formulas under test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "geo/geodesy.h"

namespace {

// Decimal degrees (longitude west positive) as an internal coordinate.
int32_t mas(double degrees) {
    return static_cast<int32_t>(std::llround(degrees * 3600000.0));
}

double deg(int32_t coord) {
    return coord / 3600000.0;
}

// Difference of two courses (degrees) folded into -180 .. 180.
double course_diff(double a, double b) {
    double d = std::fmod(a - b + 540.0, 360.0) - 180.0;
    return d;
}

// Tolerances per quantity.
constexpr double COURSE_TOL = 0.01;   // degrees
constexpr double DIST_TOL = 0.01;     // nm
constexpr double POINT_TOL = 0.0005;  // degrees (about 0.03 nm)

struct leg_case {
    const char* what;
    double lat1, lon1, lat2, lon2;  // degrees, longitude west positive
    double course, distance;        // degrees true, nm
};

const leg_case LEG_CASES[] = {
    {"LAX to JFK", 33.95, 118.4, 40.633333, 73.783333, 65.8922, 2143.7261},
    {"JFK to LAX", 40.633333, 73.783333, 33.95, 118.4, 273.8582, 2143.7261},
    {"London to New York", 51.4775, 0.4614, 40.6398, 73.7789, 287.9317, 2989.0447},
    {"across the equator, south-east", 10.0, 0.0, -10.0, -20.0, 134.5615, 1692.7253},
    {"southern and eastern hemispheres", -33.9461, -151.1772, -37.669, -144.841, 232.2534,
     380.5718},
    {"short leg", 37.5, 122.25, 37.6, 122.0, 63.1517, 13.3202},
    {"due east on the equator", 0.0, 10.0, 0.0, 9.0, 90.0, 60.0},
    // Two points of one latitude: the great circle leaves poleward of the parallel
    // (atan2(sin dlon cos lat2, cos lat1 sin lat2 - sin lat1 cos lat2 cos dlon)).
    {"west along a parallel", 45.0, 10.0, 45.0, 11.0, 270.3536, 42.4247},
    {"east along a parallel", 45.0, 10.0, 45.0, 9.0, 89.6464, 42.4247},
    {"60N 150W to 60N 160W", 60.0, 150.0, 60.0, 160.0, 274.3329, 299.7143},
    {"60N 160W to 60N 150W", 60.0, 160.0, 60.0, 150.0, 85.6671, 299.7143},
};

TEST(GcCourseDistance, ReferenceLegs) {
    for (const leg_case& c : LEG_CASES) {
        const gc_leg leg = gc_course_distance(mas(c.lat1), mas(c.lon1), mas(c.lat2), mas(c.lon2));
        EXPECT_NEAR(course_diff(leg.course, c.course), 0.0, COURSE_TOL) << c.what;
        EXPECT_GE(leg.course, 0.0) << c.what;
        EXPECT_LT(leg.course, 360.0) << c.what;
        EXPECT_NEAR(leg.distance, c.distance, DIST_TOL) << c.what;
        const float d = gc_distance(mas(c.lat1), mas(c.lon1), mas(c.lat2), mas(c.lon2));
        EXPECT_NEAR(d, c.distance, DIST_TOL) << c.what;
    }
}

TEST(GcCourseDistance, SamePointAndMeridian) {
    const gc_leg same = gc_course_distance(mas(40), mas(100), mas(40), mas(100));
    EXPECT_EQ(same.course, 0.0);
    EXPECT_EQ(same.distance, 0.0);
    EXPECT_EQ(gc_distance(mas(40), mas(100), mas(40), mas(100)), 0.0f);

    // One minute of latitude is one nautical mile, exactly.
    const gc_leg north = gc_course_distance(100000, 5000, 100000 + 60000 * 7, 5000);
    EXPECT_EQ(north.course, 0.0);
    EXPECT_EQ(north.distance, 7.0);
    const gc_leg south = gc_course_distance(100000, 5000, 100000 - 90000, 5000);
    EXPECT_EQ(south.course, 180.0);
    EXPECT_EQ(south.distance, 1.5);
    EXPECT_EQ(gc_distance(100000, 5000, 100000 - 90000, 5000), 1.5f);
}

TEST(GcCourseDistance, NearlyCoincidentPointsGiveNoNaN) {
    // Rounding pushes the cosine of the central angle just above 1 here.
    for (int32_t dlon = 1; dlon <= 4; ++dlon) {
        const gc_leg leg = gc_course_distance(mas(51.3), mas(0.5), mas(51.3) + 1, mas(0.5) + dlon);
        EXPECT_FALSE(std::isnan(leg.course));
        EXPECT_FALSE(std::isnan(leg.distance));
        EXPECT_LT(leg.distance, 0.001);
        EXPECT_FALSE(std::isnan(gc_distance(mas(51.3), mas(0.5), mas(51.3), mas(0.5) + dlon)));
    }
}

struct project_case {
    const char* what;
    double lat, lon, course, distance;  // degrees, degrees west, degrees true, nm
    double lat2, lon2;                  // expected point
};

const project_case PROJECT_CASES[] = {
    {"100 nm from LAX on 65.89", 33.95, 118.4, 65.89, 100.0, 34.617031, 116.551421},
    {"250 nm north-west", 37.5, 122.25, 300.0, 250.0, 39.492272, 126.926970},
    {"1000 nm south-east across hemispheres", -20.0, -30.0, 135.0, 1000.0, -31.213052, -43.716935},
};

TEST(GcProject, ReferencePoints) {
    for (const project_case& c : PROJECT_CASES) {
        const geo_point p = gc_project(mas(c.lat), mas(c.lon), c.course, c.distance);
        EXPECT_NEAR(deg(p.lat), c.lat2, POINT_TOL) << c.what;
        EXPECT_NEAR(deg(p.lon), c.lon2, POINT_TOL) << c.what;
    }
}

TEST(GcProject, MeridiansAndEquator) {
    const int32_t lon = 123456789;
    const geo_point n = gc_project(1000, lon, 0.0, 2.5);
    EXPECT_EQ(n.lat, 1000 + 150000);
    EXPECT_EQ(n.lon, lon);
    const geo_point s = gc_project(1000, lon, 180.0, 0.1);
    EXPECT_EQ(s.lat, 1000 - 6000);
    EXPECT_EQ(s.lon, lon);
    // Truncation toward zero of the projected latitude.
    EXPECT_EQ(gc_project(0, lon, 0.0, 0.0000001).lat, 0);

    const geo_point e = gc_project(0, mas(10.0), 90.0, 60.0);
    EXPECT_EQ(e.lat, 0);
    EXPECT_NEAR(e.lon, mas(9.0), 2);
    const geo_point w = gc_project(0, mas(10.0), 270.0, 60.0);
    EXPECT_EQ(w.lat, 0);
    EXPECT_NEAR(w.lon, mas(11.0), 2);
}

TEST(GcProject, RoundTripsWithCourseDistance) {
    const int32_t lat1 = mas(33.95), lon1 = mas(118.4), lat2 = mas(40.633333),
                  lon2 = mas(73.783333);
    const gc_leg leg = gc_course_distance(lat1, lon1, lat2, lon2);
    const geo_point p = gc_project(lat1, lon1, leg.course, leg.distance);
    EXPECT_NEAR(p.lat, lat2, 1000);  // one arc-second
    EXPECT_NEAR(p.lon, lon2, 1000);
}

TEST(RadialIntersection, ReferencePoints) {
    // 051 true from REO and 137 true from BKE meet near 43.572N 116.190W.
    const geo_point p =
        radial_intersection(mas(42.6), mas(117.866), 51.0, mas(44.84), mas(117.808), 137.0);
    EXPECT_NEAR(deg(p.lat), 43.571237, POINT_TOL);
    EXPECT_NEAR(deg(p.lon), 116.189936, POINT_TOL);
}

TEST(RadialIntersection, ReproducesThePointOfItsRadials) {
    struct station {
        double lat, lon;
    };
    const station target{37.554418, 122.225015};
    const station pairs[][2] = {
        {{37.5, 122.25}, {37.0, 121.0}},
        {{36.0, 124.0}, {39.0, 124.5}},
        {{38.5, 120.0}, {36.5, 120.5}},
    };
    for (const auto& pair : pairs) {
        const int32_t tlat = mas(target.lat), tlon = mas(target.lon);
        const int32_t lat1 = mas(pair[0].lat), lon1 = mas(pair[0].lon);
        const int32_t lat2 = mas(pair[1].lat), lon2 = mas(pair[1].lon);
        const double c1 = gc_course_distance(lat1, lon1, tlat, tlon).course;
        const double c2 = gc_course_distance(lat2, lon2, tlat, tlon).course;
        const geo_point p = radial_intersection(lat1, lon1, c1, lat2, lon2, c2);
        EXPECT_NEAR(deg(p.lat), target.lat, POINT_TOL);
        EXPECT_NEAR(deg(p.lon), target.lon, POINT_TOL);
    }
}

TEST(RadialIntersection, DivergingRadialsGiveAPointOnTheReciprocal) {
    // Two stations on the equator, one degree apart, radials opening away from each
    // other: 330 from the western one and 030 from the eastern one (A1 + A2 = 240). Their
    // great circles meet behind both stations, south of the base line. The angle at the
    // intersection is taken as on a plane, which is close for a triangle this size.
    const int32_t lat1 = 0, lon1 = mas(1.0), lat2 = 0, lon2 = mas(0.0);
    const geo_point p = radial_intersection(lat1, lon1, 330.0, lat2, lon2, 30.0);
    EXPECT_LT(p.lat, 0);
    EXPECT_NEAR(course_diff(gc_course_distance(lat2, lon2, p.lat, p.lon).course, 210.0), 0.0,
                COURSE_TOL);
    EXPECT_NEAR(course_diff(gc_course_distance(lat1, lon1, p.lat, p.lon).course, 150.0), 0.0, 0.05);
}

TEST(RadialIntersection, ParallelCoursesGiveStationTwo) {
    // Two stations on one meridian, both radials due east (A1 + A2 = 180), and two
    // radials along the base line, the same way (A1 = 180, A2 = 0): no single point.
    const geo_point p =
        radial_intersection(mas(40.0), mas(100.0), 90.0, mas(41.0), mas(100.0), 90.0);
    EXPECT_EQ(p.lat, mas(41.0));
    EXPECT_EQ(p.lon, mas(100.0));
    const geo_point q = radial_intersection(0, mas(10.0), 90.0, 0, mas(20.0), 90.0);
    EXPECT_EQ(q.lat, 0);
    EXPECT_EQ(q.lon, mas(20.0));
}

struct edge_case {
    const char* what;
    double radial, course, distance, range;  // degrees, degrees, nm, nm
    double expected;                         // nm
};

const edge_case EDGE_CASES[] = {
    {"at the station", 123.0, 45.0, 0.0, 40.0, 40.0},
    {"outside the circle", 0.0, 180.0, 41.0, 40.0, 0.0},
    {"on the edge", 0.0, 90.0, 40.0, 40.0, 0.0},
    {"across the circle", 0.0, 90.0, 30.0, 40.0, 26.457513},
    {"oblique outbound", 0.0, 45.0, 30.0, 40.0, 12.698},
    {"oblique inbound", 0.0, 135.0, 30.0, 40.0, 55.125},
    {"straight away", 0.0, 0.0, 30.0, 40.0, 10.0},
    {"straight at the station", 0.0, 180.0, 30.0, 40.0, 70.0},
    {"straight at the station, wrapped radial", 350.0, 170.0, 5.0, 25.0, 30.0},
    {"no range", 0.0, 90.0, 0.0, 0.0, 0.0},
};

TEST(DistToServiceEdge, FlatTriangle) {
    for (const edge_case& c : EDGE_CASES) {
        const double d = dist_to_service_edge(c.radial, c.course, c.distance, c.range);
        EXPECT_NEAR(d, c.expected, 0.001) << c.what;
    }
}

TEST(Angles, Norm360AndVariation) {
    const struct {
        double in, out;
    } norm[] = {{-10.0, 350.0}, {370.0, 10.0}, {360.0, 0.0},  {0.0, 0.0},
                {359.5, 359.5}, {-360.0, 0.0}, {719.0, 359.0}};
    for (const auto& c : norm) EXPECT_EQ(norm360(c.in), c.out) << c.in;

    const struct {
        int16_t in, out;
    } norm_int[] = {{-10, 350}, {370, 10}, {360, 0}, {0, 0}, {359, 359}};
    for (const auto& c : norm_int) EXPECT_EQ(norm360_int(c.in), c.out) << c.in;

    const struct {
        double course;
        int8_t var;
        double magnetic;
    } var[] = {{359.0, 3, 2.0},  {1.0, -5, 356.0},  {90.0, 10, 100.0},
               {350.0, 10, 0.0}, {0.0, -17, 343.0}, {180.5, 0, 180.5}};
    for (const auto& c : var) EXPECT_EQ(add_variation(c.course, c.var), c.magnetic) << c.course;
}

struct range_case {
    const char* fac;
    uint16_t altitude;  // feet
    double range;       // nm
};

TEST(ServiceRange, Table) {
    const range_case cases[] = {
        {"A  ", 5000, 0.0},      {"AMP", 5000, 0.0},    {"I  ", 5000, 0.0},
        {"W  ", 5000, 0.0},      {"X  ", 5000, 0.0},    {"P  ", 5000, 0.0},
        {"B  ", 5000, 0.0},      {"NC ", 5000, 15.0},   {"NL ", 0, 25.0},
        {"NM ", 60000, 50.0},    {"NH ", 9000, 75.0},   {"N  ", 9000, 0.0},
        {"V T", 0, 25.0},        {"VDT", 65535, 25.0},  {"VTH", 999, 40.0},
        {"VTH", 14499, 93.996},  {"VTH", 14500, 100.0}, {"VTH", 17999, 100.0},
        {"VTH", 18000, 130.0},   {"VTH", 44999, 130.0}, {"VTH", 45000, 100.0},
        {"V L", 0, 40.0},        {"V L", 1000, 40.0},   {"V L", 5000, 56.0},
        {"VDL", 17999, 107.996}, {"VDL", 18000, 60.0},  {"VTU", 10000, 76.0},
        {"VTU", 20000, 60.0},    {"Z  ", 5000, 0.0},
    };
    for (const range_case& c : cases) {
        EXPECT_NEAR(service_range(0.0, c.fac, c.altitude), c.range, 1e-9)
            << c.fac << " at " << c.altitude;
    }
    // The minimum range wins when it is larger.
    EXPECT_EQ(service_range(30.0, "A  ", 5000), 30.0);
    EXPECT_EQ(service_range(30.0, "V T", 5000), 30.0);
    EXPECT_EQ(service_range(20.0, "V T", 5000), 25.0);
    EXPECT_EQ(service_range(25.0, "V T", 5000), 25.0);
}

TEST(RouterServiceRange, Table) {
    const range_case cases[] = {
        {"A  ", 5000, 0.0},    {"I  ", 5000, 0.0},    {"B  ", 5000, 0.0},    {"NC ", 5000, 15.0},
        {"NL ", 5000, 25.0},   {"NM ", 5000, 50.0},   {"NH ", 5000, 75.0},   {"VTH", 14499, 40.0},
        {"VTH", 14500, 100.0}, {"VTU", 17999, 100.0}, {"VTU", 18000, 130.0}, {"VTH", 44999, 130.0},
        {"VTH", 45000, 100.0}, {"V T", 12000, 25.0},  {"V T", 12001, 0.0},   {"VDL", 30000, 40.0},
    };
    for (const range_case& c : cases) {
        EXPECT_EQ(router_service_range(c.fac, c.altitude, false), c.range)
            << c.fac << " at " << c.altitude;
    }
    // The MAA flag cuts the low VORs off above 18000 feet, nothing else.
    EXPECT_EQ(router_service_range("VDL", 18000, true), 40.0);
    EXPECT_EQ(router_service_range("VDL", 18001, true), 0.0);
    EXPECT_EQ(router_service_range("V  ", 18001, true), 0.0);
    EXPECT_EQ(router_service_range("VTH", 20000, true), 130.0);
    EXPECT_EQ(router_service_range("V T", 11000, true), 25.0);
}

}  // namespace
