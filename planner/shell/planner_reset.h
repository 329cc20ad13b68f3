// The whole planner back to its state before start-up: the database and airway files
// closed, every window gone, every module's state at its defaults. Tests start and end
// each case with it.
#pragma once

void planner_reset();
