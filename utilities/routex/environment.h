// The numbers routex takes from its environment: the cruise altitude and airspeed
// (ALTITUDE, TAS) over those of the route or the plan.
#pragma once

#include <cstdlib>

// The number in the environment variable `name` when it lies within 0 .. max; false
// when the variable is unset, empty or no number.
inline bool routex_env_number(const char* name, double max, double& value) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return false;
    char* end = nullptr;
    double v = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(v >= 0 && v <= max)) return false;
    value = v;
    return true;
}
