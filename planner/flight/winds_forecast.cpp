// The loaded winds-aloft forecast and the wind it gives a point.
#include "planner/flight/winds_forecast.h"

#include <cstdlib>

#include "geo/geodesy.h"

// Holds the session's forecast and answers for a point by picking the nearest station inside the
// box, then handing that station's bulletin row to winds_at_altitude.
winds_forecast_state winds_forecast;

void winds_forecast_clear() {
    winds_forecast = {};
}

wind_value winds_forecast_at(const winds_forecast_state& f, int32_t lat, int32_t lon,
                             double altitude) {
    if (!f.loaded) return {-1, 0};
    const forecast_station* best = nullptr;
    float best_distance = 0.0f;
    for (const forecast_station& s : f.stations) {
        // Widened to 64 bits before subtracting, so distant coordinates cannot overflow; the box
        // also spares far stations the great-circle calculation.
        if (std::llabs(int64_t(s.lat) - lat) > FORECAST_STATION_BOX ||
            std::llabs(int64_t(s.lon) - lon) > FORECAST_STATION_BOX)
            continue;
        const float d = gc_distance(s.lat, s.lon, lat, lon);
        if (!best || d < best_distance) {
            best = &s;
            best_distance = d;
        }
    }
    if (!best || best->row >= f.bulletin.stations.size()) return {-1, 0};
    return winds_at_altitude(f.bulletin, f.bulletin.stations[best->row], altitude);
}
