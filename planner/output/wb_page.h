// The weight-and-balance page of the kneeboard: the loading's table (the lines of
// `routex wb` and the planner's form) and the CG envelope with the ramp, takeoff and
// landing points, drawn with cairo on a page of its own after the chart and profile.
//
// Reads the weight-and-balance session (the aircraft's .wb file and the route's loading)
// and the navigation log's fuel; changes nothing. Without weight and balance for the
// aircraft, `wb_page_extra` gives no drawing and the kneeboard has no such page.
#pragma once

#include "planner/output/kneeboard.h"

// The kneeboard's extra content for the current aircraft and route: `draw` is null
// when there is no weight and balance.
kneeboard_extra wb_page_extra();
