// F2 and F3: saving the route to a route file and loading one, and the question that
// keeps a changed route from being given up unsaved.
//
// Saving asks for the name on line 18 of the route window with the default name
// (planner/route/route_files.h) offered; the name becomes the route name. The file is
// written through formats/route_file.h: a failure gives its error box and leaves
// the previous file and its backup as they were; success is confirmed on line 18 with
// the path and the count written, and the route is then unchanged.
//
// Loading asks for a name ("?" lists the files, planner/route/route_file_list.h); a
// changed route is first offered for saving.
#pragma once

#include "planner/screen/command.h"

inline constexpr char ROUTE_SAVE_EMPTY[] = "No route to save!";
inline constexpr char ROUTE_CHANGED_QUESTION[] = "Route changed. Save it?";

// F2, "Save route file".
extern const cmd_entry cmd_save_route;
cmd_result route_save();
// F3, "Load route file".
extern const cmd_entry cmd_load_route;
cmd_result route_load_command();

// The save dialog of F2: true when the route was written.
bool route_save_dialog();

// Before a command gives up the route: when it changed since it was loaded or saved,
// asks ROUTE_CHANGED_QUESTION. Yes saves it through the F2 dialog, No gives it up, Esc
// (or a save that did not happen) keeps it. True when the command may go on.
bool route_save_if_changed();
