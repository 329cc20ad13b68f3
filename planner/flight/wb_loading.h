// A route's loading and its file: "<route>.WB" beside the route file, so that the route
// file itself stays as it is.
//
// The loading names stations by their keys in the aircraft's weight-and-balance file
// (wb_file.h), so it survives edits of that file. Text, one statement a line, ';'
// starting a comment:
//
//   aircraft NAME          the aircraft file the loading was made for (information)
//   fuel plan|typed        "plan": the tanks hold the plan's fuel and its reserve,
//                          whatever the route burns; "typed": as the tank lines say
//   load KEY VALUE         a station's load: lb, or fuel units for a tank
//
// Contract:
//   - `wb_loading_parse` refuses a damaged file with its line and reason and leaves the
//     loading untouched; keys the aircraft does not have are kept (another aircraft's
//     loading back on that aircraft finds them again).
//   - `wb_loading_write` replaces the file whole (temporary file, then rename).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "planner/flight/wb.h"
#include "planner/flight/wb_file.h"

inline constexpr char WB_LOADING_EXT[] = ".WB";

struct wb_loading {
    std::map<std::string, double> load;  // by station key
    bool fuel_from_plan = true;
    std::string aircraft;  // the aircraft name the file was written for ("" none)
};

// One value per station of `a`: the loading's (0 for a station it does not name), and
// for the tanks `preset_fuel` shared in proportion to their capacities when the fuel
// comes from the plan.
std::vector<double> wb_loads(const wb_aircraft& a, const wb_loading& l, double preset_fuel);

bool wb_loading_parse(std::string_view text, wb_loading& out, wb_file_error& error);
std::string wb_loading_text(const wb_loading& l, const std::string& aircraft_name);

// False with `error` set; a file that is not there is line 0 with `missing` true.
bool wb_loading_read(const std::string& path, wb_loading& out, wb_file_error& error, bool& missing);
// False with `error` naming the file and the reason.
bool wb_loading_write(const std::string& path, const wb_loading& l,
                      const std::string& aircraft_name, std::string& error);
