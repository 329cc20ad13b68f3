// Winds and temperatures aloft forecast bulletin: the text product pilots download, read
// into levels and station rows, and the wind of a station at any altitude.
//
// Layout read:
//   - every line before the one starting with "FT" is header; the words after "VALID"
//     and "FOR USE" are kept as the bulletin's valid time and period of use;
//   - the "FT" line gives the levels (feet) of the columns; each level's groups stand
//     under it, aligned on the right end of the level's figure;
//   - a station row is the station's identifier (letters and digits, at most 4) and one
//     group per level, a missing group blank. A group is DDSS, DDSS+TT / DDSS-TT, or
//     DDSSTT (temperature negative without sign); 9900 is light and variable; DD 51 to
//     86 adds 100 knots to SS. Temperatures are read and checked, not used.
//
// Contract: `winds_bulletin_decode` never fails on a line: a row that does not follow
// the layout is listed in `errors` with its line number and skipped. Only a text without
// an "FT" line (or an "FT" line without levels) is refused, with WB_NO_LEVELS. Pure.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "planner/flight/winds.h"

enum : int { WB_OK = 0, WB_NO_LEVELS = 1 };

struct winds_station_row {
    std::string ident;                         // as in the bulletin, e.g. "OAK"
    std::vector<std::optional<wind_value>> w;  // one per level; empty = no forecast
};

struct winds_row_error {
    int line;             // 1-based line number in the text
    std::string message;  // what did not follow the layout
};

struct winds_bulletin {
    std::string valid;        // "241800Z", or "" when the header gives none
    std::string for_use;      // "1400-2100Z", or ""
    std::vector<int> levels;  // feet, in column order
    std::vector<winds_station_row> stations;
    std::vector<winds_row_error> errors;
};

// Reads a whole bulletin text. WB_OK or WB_NO_LEVELS (`out` then holds what the header
// gave and no stations).
int winds_bulletin_decode(std::string_view text, winds_bulletin& out);

// The row of a station by identifier (case-insensitive), or null.
const winds_station_row* winds_bulletin_station(const winds_bulletin& b, std::string_view ident);

// The wind of a station row at `altitude` feet: between two levels with forecasts
// interpolated on the wind's components, below the lowest one the lowest one's wind,
// above the highest the highest one's. No wind (dir -1) when the row has no group.
wind_value winds_at_altitude(const winds_bulletin& b, const winds_station_row& row,
                             double altitude);
