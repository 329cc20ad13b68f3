// The World Magnetic Model WMM2025 against the model's published test values, and the
// planner's whole-degree, west-positive variation made from it.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "geo/magvar.h"

namespace {

constexpr int32_t DEG = 3600000;

// The published WMM2025 test values at the epoch, sea level: declination and
// inclination to 0.01 degree, components to 0.1 nT.
TEST(Wmm2025, PublishedTestValues) {
    magnetic_field f = wmm_field(80.0, 0.0, 0.0, 2025.0);
    EXPECT_NEAR(f.declination, 1.28, 0.005);
    EXPECT_NEAR(f.inclination, 83.21, 0.005);
    EXPECT_NEAR(f.x, 6521.6, 0.05);
    EXPECT_NEAR(f.y, 145.9, 0.05);
    EXPECT_NEAR(f.z, 54791.5, 0.05);
    EXPECT_NEAR(f.h, 6523.2, 0.05);
    EXPECT_NEAR(f.f, 55178.5, 0.05);
    EXPECT_NEAR(wmm_declination(0.0, 120.0, 2025.0), -0.16, 0.005);
}

TEST(Wmm2025, DatesOutsideTheModelAreHeldAtItsEnds) {
    EXPECT_DOUBLE_EQ(wmm_declination(37.6, -122.4, 2019.0), wmm_declination(37.6, -122.4, 2025.0));
    EXPECT_DOUBLE_EQ(wmm_declination(37.6, -122.4, 2040.0), wmm_declination(37.6, -122.4, 2030.0));
    // The secular change is small but present within the span.
    EXPECT_NE(wmm_declination(37.6, -122.4, 2025.0), wmm_declination(37.6, -122.4, 2029.0));
    // At a pole there is no direction; the result stays finite.
    EXPECT_TRUE(std::isfinite(wmm_declination(90.0, 0.0, 2026.0)));
}

// The planner's variation: west positive, whole degrees, from internal coordinates
// (longitude west positive). California is about 12-14 degrees east, so -12 .. -14.
TEST(Wmm2025, PlannerVariation) {
    struct {
        int32_t lat, lon;
        int lo, hi;
    } cases[] = {
        {37 * DEG + 37 * 60000, 122 * DEG + 23 * 60000, -14, -12},  // San Francisco
        {35 * DEG, 127 * DEG, -15, -12},                            // off the coast
        {40 * DEG + 38 * 60000, 73 * DEG + 47 * 60000, -14, -12},   // New York: west
    };
    for (const auto& c : cases) {
        int8_t v = wmm_variation(c.lat, c.lon, 2026.9);
        double east = wmm_declination(c.lat / double(DEG), -c.lon / double(DEG), 2026.9);
        EXPECT_EQ(v, int8_t(std::lround(-east)));
        if (c.lon > 100 * DEG) {
            EXPECT_GE(v, c.lo);
            EXPECT_LE(v, c.hi);
        } else {
            EXPECT_GE(v, 12);  // New York's variation is west
            EXPECT_LE(v, 14);
        }
    }
}

TEST(Wmm2025, DecimalYearOfACalendarTime) {
    EXPECT_DOUBLE_EQ(decimal_year(1735689600), 2025.0);               // 2025-01-01 00:00 UTC
    EXPECT_NEAR(decimal_year(1751371200), 2025 + 181.5 / 365, 1e-9);  // 2025-07-01 12:00 UTC
    EXPECT_NEAR(decimal_year(1767225599), 2026.0, 1e-6);              // the last second of 2025
}

}  // namespace
