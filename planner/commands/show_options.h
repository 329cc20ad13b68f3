// Alt-O "Show options": one read-only window, "Various parameters", with the values the
// planner works with now: VOR service ranges at the operating altitude, the RNAV spacing
// parameters, the route and vertex counts, the directories, the loaded aircraft's
// figures, the slant-range switch and the database's data cycle (its effective date and
// the last day it is current, or "OUT OF DATE since" the day it stopped being). The key that closes
// it is consumed.
#pragma once

#include "planner/screen/command.h"

extern const cmd_entry cmd_show_options;
cmd_result show_options();
