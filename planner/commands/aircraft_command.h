// The "Aircraft file" command.
#pragma once

#include "planner/screen/command.h"

// Asks for an aircraft name and loads its file; a new aircraft recomputes the route.
extern const cmd_entry cmd_aircraft_file;
cmd_result choose_aircraft();
