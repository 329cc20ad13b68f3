// The DUAT form: the fields a briefing and filing request takes from the route, the
// template substitution that writes them into the user's form, and the command line of
// the outside program "runduat".
//
// Form template: its first line names the output file; in the rest, three underscores
// and a digit 0-9 stand for that field, three underscores and any other character are
// dropped with it, and one or two underscores are text.
//
//   field  written
//     0    aircraft identification: leading letters and digits (8 at most) of the
//          aircraft file name
//     1    departure as its short station name (types A, V, N, I only)
//     2    operating altitude in hundreds of feet
//     3    destination as its short station name (types A, V, N, I only)
//     4    the route: entry and exit fixes of airways, the airways, direct fixes
//     5    estimated time en route, hhmm
//     6    the winds-aloft stations nearest the waypoints, each once in a row
//     7    departure time, hhmm
//     8    up to 4 identifier characters of departure and destination: "KSFOKLAX"
//     9    the winds file: the route directory and "winds.dat"
//
// The output name must be a plain file name, so that a form handed over by someone else
// writes nothing outside the route directory. Fields that carry data have their control
// characters escaped (text_escape.h). runduat is run from the route directory, or from
// the current one when no directory is set, never looked up in PATH; an argument that
// begins with '-' would read as an option and is not passed.
//
// Contract: the functions are pure over the route table, the flight parameters and the
// open database (fields 1, 3 and 6 need its pre-filter table); they change nothing.
#pragma once

#include <array>
#include <string>
#include <string_view>

inline constexpr int DUAT_FIELDS = 10;

struct duat_fields {
    std::array<std::string, DUAT_FIELDS> text;
    bool bad_departure = false;    // field 1 left empty: "Illegal departure fix"
    bool bad_destination = false;  // field 3 left empty: "Illegal destination fix"
};

inline constexpr char DUAT_OUTPUT_NAME_REFUSED[] = "not a file in the route directory";
inline constexpr char DUAT_DASH_REFUSED[] = "runduat not run: the route starts at a lat/lon point";

// True when the form's first line names a file of the route directory: not empty, no
// '/', not "." or "..", no control character.
bool duat_output_name_ok(const std::string& name);

// The fields of the current route with `departure_time` (hhmm) and the directory
// prefix of the route files.
duat_fields duat_collect(int departure_time, const std::string& dir);

// The route notation of field 4.
std::string duat_route_text();

// The template text after its first line with every field code replaced.
std::string duat_fill(std::string_view body, const duat_fields& fields);

// The command line that runs "<dir>runduat" ("./runduat" without a directory) with field 8 as its
// argument, both quoted for /bin/sh so that no character of the data can change what runs.
std::string duat_command_line(const std::string& dir, const duat_fields& fields);
