// The hand-over to an outside program: the user's shell (Ctrl-D, "Goto DOS") or the
// DUAT program. The data files are closed first, so that nothing is held open or left
// unwritten, and the terminal is given back in its normal mode; afterwards the planner
// takes the terminal back, redraws its screen exactly as it was (windows, cursor) and
// opens the database and the airway files again. The route, windows and settings stay
// in memory throughout.
//
// A database that cannot be opened again is reported in an error box (the planner then
// runs without it, as lookups report "not found"); airway files that cannot be opened
// end the program, as at start-up.
#pragma once

#include "planner/screen/command.h"

// The first half: closes the airway files and the database, saves the planner's screen.
void suspend_to_dos();
// The second half: puts the screen back, reopens the database and the airway files.
void resume_from_dos();

// Forgets a screen kept by a suspend without its resume (tests).
void dos_shell_reset();

// Ctrl-D and "Goto DOS": the user's shell ($SHELL, default /bin/sh) until it ends.
extern const cmd_entry cmd_dos_shell;
cmd_result shell_to_dos();
