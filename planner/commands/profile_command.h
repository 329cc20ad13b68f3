// "Vertical profile" (Route options menu): the route's planned altitude over the MEAs
// (planner/output/profile.h) in place of the text screen until a key or Ctrl-C, shown
// and written as CHART_PROFILE_PNG in the current directory like the charts.
#pragma once

#include <cstdint>

inline constexpr char CHART_PROFILE_PNG[] = "chart_profile.png";

int16_t profile_chart(int16_t a = 0, int16_t b = 0);
