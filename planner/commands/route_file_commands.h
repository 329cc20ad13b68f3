// F2 and F3: saving the route to a route file and loading one.
//
// Saving asks for the name on line 18 of the route window with the default name
// (planner/route/route_files.h) offered; the name becomes the route name. The file is
// written through formats/route_file.h: a failure gives its error box and leaves
// the previous file and its backup as they were.
#pragma once

#include <cstdint>

inline constexpr char ROUTE_SAVE_EMPTY[] = "No route to save!";

// F2, "Save route file"; returns 0.
int16_t route_save(int16_t a = 0, int16_t b = 0);
// F3, "Load route file": asks for a name and loads it; returns 0.
int16_t route_load_command(int16_t a = 0, int16_t b = 0);
