// Route files in the planner: loading into the route table (by name or from an open
// preferred-route file), the default file name of a route, and the preferred route
// offered after a route of two points was entered.
//
// Contract:
//   - A route file that cannot be opened, or that the codec refuses (formats/
//     route_file.h: bad count, cut short, unreadable), gives an error box and leaves the
//     route table, its name and the display exactly as they were. A file that opens
//     but is refused keeps the previous route name too.
//   - A loaded route has its side entries rebuilt (headings unknown, inserted marks
//     cleared, total fuel summed, record pointers looked up again); its navigation log
//     is shown as stored, not recomputed. A route loaded by name flies as it was
//     planned: the cruise altitude, true airspeed and fuel burn become those its cruise
//     points hold, and it counts as unchanged (planner/route/route_history.h).
//   - At the name prompt ROUTE_LIST_KEY lists the route files to choose from
//     (planner/route/route_file_list.h).
//   - Names are upper-cased and composed with `route_dir` and ".ROU" (navdb/path.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "formats/waypoint.h"

// The messages of the route file commands.
inline constexpr char ROUTE_LOAD_OPEN_FAILED[] = "Unable to open save file--giving up";

// The file name a route is saved under by default: the route name when there is one,
// else up to 4 characters of the first and of the last waypoint's identifier (each up
// to its first blank) and ".ROU". "" for an empty route without a name.
std::string route_default_name();

// The 4 + 4 identifier characters of the first and last waypoints ("SFOLAX").
std::string route_ends_name();

// Asks for a route file name after `prompt` on line 18 of the route window, the field at
// column x; the line is cleared again afterwards. The answer is trimmed of trailing
// blanks ("" for Enter alone); false when the field was left with another key or there
// is no route window.
// `hint`, when given, is written after the field.
bool route_ask_name(const char* prompt, int x, std::string& name, const char* hint = nullptr);

// The path of a typed name (upper-cased) in the route directory.
std::string route_file_path(const std::string& name);

// Loads a route. With `file` null, asks for a name on line 18 of the route window (Esc
// or an empty answer ends), which becomes the route name; with an open file, reads it
// and leaves the route name alone (the file is not closed). 0 when a route was loaded,
// 1 when nothing was (asked off, or refused with an error box).
int16_t route_load(std::FILE* file);

// Puts decoded waypoints into the table and rebuilds what the file does not hold (side
// entries, wind corrections); the caller redraws.
void route_install(const std::vector<waypoint>& wpts);

// The cruise altitude, true airspeed and fuel burn of the route in the table, from its
// cruise points: the altitude of the first point at cruise altitude, the airspeed of the
// first cruise leg, the burn of the longest cruise leg (its fuel over its time). A value
// the route does not hold stays as it is. The status line shows the altitude.
void route_adopt_flight_params();

// Looks for a preferred route between the two waypoints of the route: "<ends>.PH" above
// 17999 ft cruise altitude, else "<ends>.PL", then "<ends>.P", in the route directory.
// 1 when one was offered, accepted and loaded, else 0.
int16_t preferred_route();

// Offers the open preferred-route file `file`, found as `name`; closes it. 1 when the
// pilot took it and it was loaded (its 'D' and 'C' waypoints then fly the operating
// altitude), else 0.
int16_t offer_preferred(std::FILE* file, const std::string& name);
