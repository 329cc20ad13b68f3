// The route files of the route directory as a list to choose from (F3, "?" at the name
// prompt): one line per file with its name, departure, destination, distance and date.
//
// Contract:
//   - `route_file_infos` reads every file of the route directory whose name ends in
//     ".ROU" (any case) and that the route file codec takes; a file it refuses is left
//     out. Sorted by name. The distance is the sum of the stored legs, in nm; the date is
//     the file's time of last change.
//   - `route_pick_file` shows the list in a window over the route display: Up, Down,
//     PgUp, PgDn, Home and End move the bar, Enter takes the file under it (its name
//     without the route directory's prefix, as it would be typed), Esc and Ctrl-C take
//     none. No file is said in an error box.
#pragma once

#include <ctime>
#include <string>
#include <vector>

// What the name prompt takes for the list, and what it says about it.
inline constexpr char ROUTE_LIST_KEY[] = "?";
inline constexpr char ROUTE_LIST_HINT[] = "(? lists the route files)";
inline constexpr char ROUTE_LIST_EMPTY[] = "No route files in ";

struct route_file_info {
    std::string name;  // as typed at the prompt: "SFOLAX.ROU"
    std::string from, to;
    double distance = 0.0;
    std::time_t date = 0;
};

std::vector<route_file_info> route_file_infos();

// One line of the list, 58 characters: name, from, to, distance, date (local time).
std::string route_file_line(const route_file_info& info);

// True with `name` set when the pilot took a file.
bool route_pick_file(std::string& name);
