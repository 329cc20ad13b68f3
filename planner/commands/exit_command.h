// Alt-X, "Exit to DOS" and "Quit": the planner's orderly end.
//
// A route changed since it was loaded or saved is not given up without a word: the
// pilot is asked "Route changed. Save it?" (planner/commands/route_file_commands.h);
// Esc there goes back to the planner. Then the step the shell set with `exit_set_end`
// (closing the data files and windows, giving the screen back) runs and the program
// ends with status 0.
#pragma once

#include "planner/screen/command.h"

extern const cmd_entry cmd_exit;
cmd_result exit_planner();

// The shell's orderly end, which never returns (start-up sets it).
void exit_set_end(void (*end)());
