// Ins in the route window: the current column's in-place editor on the waypoint under
// the cursor (planner/route/display.h), a beep on a column without one. The Route
// column's editor expands a typed airway; the key loop then recomputes the route.
#pragma once

#include "planner/screen/command.h"

extern const cmd_entry cmd_edit_field;
