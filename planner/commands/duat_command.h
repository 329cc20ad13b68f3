// Alt-D, "DUAT access": fills the user's form template with the route, asks the
// departure time and runs the outside program "runduat" with the departure and
// destination identifiers, the terminal handed over for the time it runs.
//
// Files, all in the route directory (ROUTE_FILES, a plain prefix): the template
// "zelmduat.frm", the output file its first line names, and the program. The output
// file is written whole through a temporary file; a template or output file that
// cannot be opened or written is reported in an error box ("Form file <path>: " or the output
// name, then the system's reason) and nothing is run. Esc at the departure time ends
// the command with nothing written. The program's exit status is not examined.
#pragma once

#include "planner/screen/command.h"

inline constexpr char DUAT_FORM_FILE[] = "zelmduat.frm";

// The module's state, put back by `duat_command_reset`: the departure time offered
// next, hhmm UTC; 0 at start.
struct duat_command_state {
    int departure_time = 0;
};
extern duat_command_state duat_command_module;

inline int& duat_departure_time = duat_command_module.departure_time;

void duat_command_reset();

extern const cmd_entry cmd_duat;
cmd_result duat_access();
