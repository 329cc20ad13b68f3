// What a chart needs besides its points: a latitude/longitude grid with labels, a
// distance scale in nautical miles and a legend of the symbols.
//
// Grid: meridians and parallels at a round step (1, 2, 5, 10, 15, 20 or 30 minutes, or
// 1, 2 or 5 degrees) giving at most 6 lines across the chart's latitudes, in colour
// CHART_GRID (in the black-and-white mode only short ticks at the edges); the parallels
// labelled "37°30'N" at the left edge, the meridians "122°W" at the bottom.
//
// Scale: a bar of a round number of nm (1, 2, 5, 10, 20, 25, 50, 100, 200, 500) about a
// sixth of the chart's width long, east-west at the chart's middle latitude, with a
// vertical arm of the same distance north-south beside it: the chart is a plain
// latitude/longitude one, so a mile east-west is longer than a mile north-south by the
// convergence of the meridians, and the two arms show both.
//
// Legend: the symbols with their names in a box. Scale and legend stand in the corners
// of the chart with the fewest of the chart's points under them, over an opaque box of
// the background colour, and are kept free of labels.
#pragma once

#include <span>

#include "planner/output/chart.h"
#include "planner/output/chart_labels.h"

inline constexpr int CHART_GRID = 9;        // light blue on the blue background
inline constexpr int CHART_GRID_LABEL = 7;  // light grey
inline constexpr int CHART_FRAME_TEXT = 15;

// The nm of the scale bar for a chart of `px_per_nm` pixels a mile east-west.
int chart_scale_nm(double px_per_nm);
// The grid step in minutes of arc for `span_minutes` of latitude.
int chart_grid_step(double span_minutes);
// "37°30'N", "122°W" (code page 437 degree sign) for a latitude or longitude (west
// positive) in internal units, rounded to the minute.
std::string chart_grid_text(int32_t units, bool latitude);

void chart_grid_lines(canvas& c, const chart_map& m);
// The grid's labels, where they overlap no label placed before.
void chart_grid_labels(canvas& c, const chart_map& m, label_layout& layout);
// The scale and the legend (with the NDB symbol when `with_ndb`), in the emptiest
// corners among `points`; their boxes are reserved in `layout`.
void chart_scale_and_legend(canvas& c, const chart_map& m, label_layout& layout,
                            std::span<const gr_point> points, bool with_ndb);
