// Airway changes of the route shown to the pilot: expansion of the current leg (Alt-E,
// also from the Route column editor) and the two strips (F7, Alt-Y, also after route
// entry). Each recomputes the navigation log and redraws the route.
#pragma once

#include <cstdint>

// Alt-E: expands the leg from the current entry to the next one and shows the result.
int16_t awy_expand_command(int16_t a = 0, int16_t b = 0);
// "Strip route" (F7): removes every inserted entry.
int16_t awy_strip_inserted(int16_t a = 0, int16_t b = 0);
// Alt-Y: removes inserted fixes that neither turn the track nor change the MEA.
int16_t awy_strip_redundant(int16_t a = 0, int16_t b = 0);
