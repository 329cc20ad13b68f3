// Weight-and-balance file: "<aircraft name>.wb" beside the aircraft file in NAV_FILES, a
// text file the pilot writes from the aircraft's handbook.
//
// One statement a line; everything from a ';' to the line end is a comment; blank lines
// and spacing do not count; keywords are lower case. Weights in lb, arms in inches aft of
// the datum, moments in lb-in.
//
//   aircraft TEXT                  description (optional)
//   empty W arm A                  empty weight and its arm, or
//   empty W moment M               empty weight and its moment
//   fuel_density D [UNIT]          lb per unit of the aircraft file's fuel ("gal")
//   max_ramp W                     maximum ramp weight (optional: max_takeoff)
//   max_takeoff W                  maximum takeoff weight
//   max_landing W                  maximum landing weight (optional: max_takeoff)
//   station KEY ARM MAX LABEL      a place for people or baggage; MAX in lb, "-" for none
//   tank KEY ARM CAPACITY LABEL    a fuel tank; CAPACITY (usable) in fuel units
//   limit KEY+KEY... MAX LABEL     stations that together hold at most MAX lb
//   envelope NAME                  a CG envelope; the lines after it, up to the next
//     CG WEIGHT                    keyword, are its vertices in order round the polygon
//
// KEY is 1-12 letters, digits or '_', each station's own; the loading file beside a
// route names stations by it. At most WB_MAX_STATIONS stations and tanks together,
// WB_MAX_COMBINED limits, WB_MAX_ENVELOPES envelopes of 3 to WB_MAX_VERTICES vertices.
// The first envelope is the one flights are checked against.
//
// Contract: `wb_parse` never fails silently: a file it refuses gives the number of the
// line at fault (the last line, plus one, for something the file lacks) and the reason,
// and leaves `out` untouched.
#pragma once

#include <string>
#include <string_view>

#include "planner/flight/wb.h"

inline constexpr char WB_FILE_EXT[] = ".wb";
inline constexpr int WB_LINE_MAX = 200;  // characters of a line

struct wb_file_error {
    int line = 0;  // 1-based; 0 when the file could not be read at all
    std::string reason;
    bool missing = false;  // line 0 because there is no such file
};

// Parses the text of a weight-and-balance file. True with `out` set, else false with
// `error` set.
bool wb_parse(std::string_view text, wb_aircraft& out, wb_file_error& error);

// Reads and parses the file at `path` (found case-insensitively). False with `error`
// set when it cannot be read (line 0, the system's reason) or is refused.
bool wb_read_file(const std::string& path, wb_aircraft& out, wb_file_error& error);

// Reads the whole text file at `path` (found case-insensitively) into `text`. False
// with `error` set (line 0, `missing` when there is no such file) when it cannot be
// read, or is larger than 64 KiB: "<path>: too large for <what>".
bool wb_read_text(const std::string& path, const char* what, std::string& text,
                  wb_file_error& error);

// "<name> line <n>: <reason>", or "<name>: <reason>" for line 0.
std::string wb_error_text(const std::string& name, const wb_file_error& error);
