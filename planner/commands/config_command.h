// The "Configuration" menu: "Load configuration" reads PLOVANE.CFG in the NAV_FILES
// directory over the parameters (formats/config.h); "Save configuration" writes
// them there, and a file that cannot be written gives an error box "Configuration not
// saved: <reason>" and leaves the old file as it was; "Change configuration" is the
// full-screen editor: a page outside 0-4 typed there becomes 0, a new display page
// redraws the route display when the editor closes, and a new default wind is given to
// the waypoints that had the old one (the key loop then recomputes the route).
#pragma once

#include "planner/screen/command.h"

inline constexpr char CONFIG_NOT_SAVED[] = "Configuration not saved: ";

// "Save configuration".
extern const cmd_entry cmd_config_load;
cmd_result config_load_command();

extern const cmd_entry cmd_config_edit;
cmd_result config_edit();

// The editor's steps, in window `w` of the editor: draws parameter i (name, and its
// value 25 columns right of it), and edits parameter j until a key leaves it (Esc,
// Alt-X, Up, Down or another key that leaves an input field), which it returns.
struct window;
void config_show_param(window* w, int i);
int config_edit_param(window* w, int j);

extern const cmd_entry cmd_config_save;
cmd_result config_save();
