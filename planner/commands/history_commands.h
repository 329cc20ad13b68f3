// Undo (Alt-Z) and redo (Alt-Q) of the commands that change the route
// (planner/route/route_history.h): each puts the route back as it was shown before the
// step, log and flight parameters with it, and redraws it; with nothing to undo or
// redo the key beeps.
#pragma once

#include "planner/screen/command.h"

extern const cmd_entry cmd_undo;
extern const cmd_entry cmd_redo;
