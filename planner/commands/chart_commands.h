// "Graph route" (Alt-G) and the leg close-up (Alt-N): the chart in place of the text
// screen until a key or Ctrl-C, the text screen then exactly as it was.
//
// Each drawing is also written as a PNG file in the current directory, beside the
// printed plan's printlog.lst: CHART_ROUTE_PNG and CHART_LEG_PNG, replaced each time.
// The picture's caption names the file, or says why it could not be written. Navigation
// records of a type the close-up does not know are skipped, and a message box says how
// many once the text screen is back.
#pragma once

#include "planner/screen/command.h"

inline constexpr char CHART_ROUTE_PNG[] = "chart_route.png";
inline constexpr char CHART_LEG_PNG[] = "chart_leg.png";

extern const cmd_entry cmd_graph_route;
cmd_result graph_route();
extern const cmd_entry cmd_nearest_graphics;
cmd_result nearest_chart();
