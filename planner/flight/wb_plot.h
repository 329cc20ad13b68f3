// The CG envelope as a picture, in plot co-ordinates: the geometry of the chart with no
// drawing library behind it, so that the screen chart, the PNG and a printed page can
// each draw it with their own lines and points.
//
// The plot shows CG (in) across, growing to the right, and weight (lb) up, in the
// rectangle given (x to the right, y downwards, as on a screen or a PDF page turned
// so). Its ranges hold every envelope and the three points with a margin, rounded out
// to whole ticks of 1, 2 or 5 times a power of ten, at most 10 ticks an axis. Pure.
#pragma once

#include <vector>

#include "planner/flight/wb.h"

struct wb_plot_xy {
    double x, y;
};

struct wb_plot_tick {
    double at;     // x of a CG tick, y of a weight tick
    double value;  // in or lb
};

struct wb_plot {
    double cg_lo = 0, cg_hi = 0, weight_lo = 0, weight_hi = 0;  // the axes' ranges
    std::vector<std::vector<wb_plot_xy>> envelopes;             // closed polygons, in order
    wb_plot_xy point[WB_PHASES] = {};                           // ramp, takeoff, landing
    bool point_ok[WB_PHASES] = {};
    std::vector<wb_plot_tick> cg_ticks, weight_ticks;
};

wb_plot wb_plot_layout(const wb_aircraft& a, const wb_result& r, double left, double top,
                       double width, double height);
