// "Vertical profile" (Route options menu): the route's planned altitude over the MEAs
// (planner/output/profile.h) in place of the text screen until a key or Ctrl-C, shown
// and written as CHART_PROFILE_PNG in the current directory like the charts.
#pragma once

#include <cstdint>

#include "planner/screen/command.h"

inline constexpr char CHART_PROFILE_PNG[] = "chart_profile.png";

extern const cmd_entry cmd_profile_chart;
cmd_result profile_chart();
