// The World Magnetic Model: spherical-harmonic synthesis of the main field.
#include "geo/magvar.h"

#include <algorithm>
#include <cmath>

#include "geo/geodesy.h"
#include "geo/magvar_wmm2025.h"

namespace {

// Computes the earth's magnetic field at a place and date by summing a table of spherical-harmonic
// coefficients. wmm_field does the whole synthesis: it moves the position into geocentric terms,
// fills the Legendre tables, sums the terms and turns the result back to the geodetic horizon.
// wmm_declination takes one angle from that at height 0, and wmm_variation wraps it in the
// program's own coordinates and sign. decimal_year makes the date argument from a clock time.
constexpr double DEG = PI / 180.0;
// WGS 84 ellipsoid and the model's reference radius, km.
constexpr double WGS84_A = 6378.137;
constexpr double WGS84_F = 1.0 / 298.257223563;
constexpr double WGS84_E2 = WGS84_F * (2.0 - WGS84_F);
constexpr double REFERENCE_RADIUS = 6371.2;

// One more than the degree, so that n and m can index the tables up to WMM_DEGREE itself.
constexpr int N = WMM_DEGREE + 1;

}  // namespace

magnetic_field wmm_field(double lat_deg, double lon_east_deg, double height_km,
                         double decimal_year) {
    // Outside the model's span the field is held at the nearer end, not extrapolated.
    const double dt = std::clamp(decimal_year, WMM_EPOCH, WMM_VALID_UNTIL) - WMM_EPOCH;

    // Geodetic to geocentric spherical co-ordinates.
    const double phi = lat_deg * DEG;
    const double lambda = lon_east_deg * DEG;
    const double sin_phi = std::sin(phi), cos_phi = std::cos(phi);
    const double rc = WGS84_A / std::sqrt(1.0 - WGS84_E2 * sin_phi * sin_phi);
    const double p = (rc + height_km) * cos_phi;
    const double zc = (rc * (1.0 - WGS84_E2) + height_km) * sin_phi;
    const double r = std::sqrt(p * p + zc * zc);
    const double phi_c = std::asin(zc / r);

    // Legendre functions of cos(colatitude) and their colatitude derivatives, Gauss
    // normalised by recursion, then Schmidt semi-normalised.
    const double ct = std::sin(phi_c);  // cos of the colatitude
    const double st = std::cos(phi_c);  // sin of the colatitude
    double P[N][N] = {}, dP[N][N] = {};
    P[0][0] = 1.0;
    for (int n = 1; n < N; ++n) {
        for (int m = 0; m <= n; ++m) {
            if (m == n) {
                P[n][m] = st * P[n - 1][m - 1];
                dP[n][m] = st * dP[n - 1][m - 1] + ct * P[n - 1][m - 1];
            } else {
                // For n = 2, m = 0, k is 1/3 and P becomes ct * ct - 1/3. The n > 1 tests keep row
                // n - 2 from going negative.
                double k =
                    n > 1 ? double((n - 1) * (n - 1) - m * m) / ((2 * n - 1) * (2 * n - 3)) : 0.0;
                double p2 = n > 1 ? P[n - 2][m] : 0.0, dp2 = n > 1 ? dP[n - 2][m] : 0.0;
                P[n][m] = ct * P[n - 1][m] - k * p2;
                dP[n][m] = ct * dP[n - 1][m] - st * P[n - 1][m] - k * dp2;
            }
        }
    }
    double schmidt[N][N] = {};
    schmidt[0][0] = 1.0;
    for (int n = 1; n < N; ++n) {
        // For n = 2 this gives 1.5, turning ct * ct - 1/3 into the usual (3 * ct * ct - 1) / 2.
        schmidt[n][0] = schmidt[n - 1][0] * (2 * n - 1) / n;
        for (int m = 1; m <= n; ++m)
            schmidt[n][m] =
                schmidt[n][m - 1] * std::sqrt(double((n - m + 1) * (m == 1 ? 2 : 1)) / (n + m));
    }

    // Field components in the geocentric frame: north, east, down.
    double xc = 0.0, yc = 0.0, zdown = 0.0;
    for (const wmm_coefficient& c : WMM2025) {
        const int n = c.n, m = c.m;
        const double g = (c.g + dt * c.gdot) * schmidt[n][m];
        const double h = (c.h + dt * c.hdot) * schmidt[n][m];
        const double ratio = std::pow(REFERENCE_RADIUS / r, n + 2);
        const double cm = std::cos(m * lambda), sm = std::sin(m * lambda);
        xc += ratio * (g * cm + h * sm) * dP[n][m];
        zdown -= ratio * (n + 1) * (g * cm + h * sm) * P[n][m];
        // The division by the sine of the colatitude is common to all terms and waits until after
        // the loop.
        yc += ratio * m * (g * sm - h * cm) * P[n][m];
    }
    // At a pole the east component has no direction; the limit is left out.
    yc = st > 1e-10 ? yc / st : 0.0;

    // Back to the ellipsoidal frame of the geodetic latitude.
    const double psi = phi_c - phi;
    magnetic_field f{};
    // Turning by psi mixes only north and down; east is the same in both frames.
    f.x = xc * std::cos(psi) - zdown * std::sin(psi);
    f.y = yc;
    f.z = xc * std::sin(psi) + zdown * std::cos(psi);
    f.h = std::hypot(f.x, f.y);
    f.f = std::hypot(f.h, f.z);
    f.declination = f.h > 0.0 ? std::atan2(f.y, f.x) / DEG : 0.0;
    f.inclination = std::atan2(f.z, f.h) / DEG;
    return f;
}

double wmm_declination(double lat_deg, double lon_east_deg, double decimal_year) {
    return wmm_field(lat_deg, lon_east_deg, 0.0, decimal_year).declination;
}

int8_t wmm_variation(int32_t lat, int32_t lon, double decimal_year) {
    constexpr double PER_DEGREE = 3600000.0;
    // Longitude is west positive here but east positive in the model, so 122 degrees west goes in
    // as -122.
    double east = wmm_declination(lat / PER_DEGREE, -lon / PER_DEGREE, decimal_year);
    if (!std::isfinite(east)) return 0;
    // Negated to west positive and rounded: 12.6 degrees east gives -13.
    return int8_t(std::lround(-east));
}

double decimal_year(std::time_t t) {
    std::tm utc{};
    gmtime_r(&t, &utc);
    const int year = utc.tm_year + 1900;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const double days = leap ? 366.0 : 365.0;
    // tm_yday counts from 0, so noon on 2 July 2025 is 182.5 days, or 2025.5.
    const double day =
        utc.tm_yday + (utc.tm_hour * 3600.0 + utc.tm_min * 60.0 + utc.tm_sec) / 86400.0;
    return year + day / days;
}
