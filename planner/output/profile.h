// The vertical profile of the route: the planned altitude along the route, the climb to
// the top of climb and the descent from the top of descent included, over the MEA of
// each leg, with the distance from the departure across and the altitude up.
//
// Across: the route's distance from the first point to the last (the legs' distances as
// the navigation log left them), a checkpoint identifier under each point (computed
// points as "TOC" and "TOD" above the line, marked by a tick), a thin line up from each
// point. Up: feet from 0 to a round figure above the highest altitude or MEA, labelled
// at a round step. The planned altitude is the line through the altitude of every route
// point, in CHART_ROUTE; each leg's MEA is a bar from the bottom in CHART_MEA (a leg with
// no MEA known has none). Of identifiers that would cover one another only the first is
// shown, the departure's and the destination's before the others. A legend names the
// line and the bars. It reads the route table and changes nothing.
#pragma once

#include "platform/graphics/canvas.h"

inline constexpr int CHART_MEA = 6;  // brown

// Draws the profile on the top `height` rows of the canvas (CANVAS_HEIGHT on the screen;
// the PDF takes a flatter one). Returns 0, or 1 when the route has fewer than two
// points or no distance (nothing drawn).
int profile_draw(canvas& c, int height = CANVAS_HEIGHT);
