// Alt-C, "Recalculate route": the navigation log of the whole route, then the display
// from the top (the key loop does both once the command says so).
#pragma once

#include "planner/screen/command.h"

extern const cmd_entry cmd_recalculate;
