// Wind codes and interpolation.
#include "planner/flight/winds.h"

#include <cmath>
#include <numbers>

// Turns wind codes into direction and speed and blends two winds by their components;
// wind_code_read supplies the number that wind_from_code splits.
wind_value wind_from_code(unsigned code) {
    int dir = int(code / 100 % 100);
    int speed = int(code % 100);
    if (dir == 99) return {0, 0};
    if (dir > 50) {
        dir -= 50;
        speed += 100;
    }
    return {int16_t(dir * 10), int16_t(speed)};
}

bool wind_code_read(const char text[4], unsigned& code) {
    if (text[0] < '0' || text[0] > '9') return false;
    code = 0;
    for (int i = 0; i < 4 && text[i] >= '0' && text[i] <= '9'; ++i)
        code = code * 10 + unsigned(text[i] - '0');
    return true;
}

wind_value wind_interpolate(wind_value a, wind_value b, double t) {
    if (a.dir < 0) return b;
    if (b.dir < 0) return a;
    constexpr double rad = std::numbers::pi / 180.0;
    // Components of the vector pointing where the wind comes from.
    double east = (1 - t) * a.speed * std::sin(a.dir * rad) + t * b.speed * std::sin(b.dir * rad);
    // Components avoid the jump at north: halfway between 350 and 010, both at 10 knots, the east
    // parts cancel and the result is 360, where averaging degrees would give 180.
    double north = (1 - t) * a.speed * std::cos(a.dir * rad) + t * b.speed * std::cos(b.dir * rad);
    double speed = std::hypot(east, north);
    if (speed < 0.5) return {0, 0};
    int dir = int(std::lround(std::atan2(east, north) / rad));
    // atan2 gives -180 to 180, so west arrives as -90 and becomes 270.
    if (dir <= 0) dir += 360;
    return {int16_t(dir), int16_t(std::lround(speed))};
}
