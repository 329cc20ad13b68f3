// The "Aircraft file" command.
#pragma once

#include <cstdint>

// Asks for an aircraft name and loads its file; a new aircraft recomputes the route.
// Returns 0.
int16_t choose_aircraft(int16_t a = 0, int16_t b = 0);
