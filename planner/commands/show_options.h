// Alt-O "Show options": one read-only window, "Various parameters", with the values the
// planner works with now: VOR service ranges at the operating altitude, the RNAV spacing
// parameters, the route and vertex counts, the directories, the loaded aircraft's
// figures, the slant-range switch and the database's data cycle (its effective date and
// the last day it is current, or "OUT OF DATE since" the day it stopped being). The key that closes
// it is consumed.
#pragma once

#include <cstdint>

int16_t show_options(int16_t a = 0, int16_t b = 0);
