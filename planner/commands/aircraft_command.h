// The "Aircraft file" command.
#pragma once

#include <cstdint>

#include "planner/screen/command.h"

// Asks for an aircraft name and loads its file; a new aircraft recomputes the route.
// Returns 0.
extern const cmd_entry cmd_aircraft_file;
cmd_result choose_aircraft();
