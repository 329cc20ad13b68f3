// The CG envelope chart on the canvas: the envelopes of the aircraft's weight-and-balance
// file (the first in yellow, a second in cyan), a grid with CG and weight ticks, and the
// ramp, takeoff and landing points (green when within every limit of theirs, red when
// not) joined in the order the fuel burns, each with its initial. In the
// black-and-white mode everything is in the canvas's one colour.
#pragma once

#include <string>

#include "planner/flight/wb.h"
#include "platform/graphics/canvas.h"

inline constexpr char CHART_WB_PNG[] = "chart_wb.png";

// The plot rectangle on the canvas, pixels.
inline constexpr int WB_CHART_LEFT = 64, WB_CHART_TOP = 36;
inline constexpr int WB_CHART_WIDTH = 552, WB_CHART_HEIGHT = 392;

// Colours of the chart.
inline constexpr int WB_CHART_GRID = 8;
inline constexpr int WB_CHART_TEXT = 15;
inline constexpr int WB_CHART_ENVELOPE[WB_MAX_ENVELOPES] = {14, 11};
inline constexpr int WB_CHART_OK = 10;
inline constexpr int WB_CHART_OUT = 12;

void wb_chart_draw(canvas& c, const wb_aircraft& a, const wb_result& r, const std::string& title);
