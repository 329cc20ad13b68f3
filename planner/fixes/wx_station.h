// Weather reporting stations: the nearest station issuing a product and the short
// station name.
//
// Contract:
//   - `nearest_wx_station` scans the pre-filter table of the open database (mode 1) in
//     file order for entries whose weather byte shares a bit with the mask and whose
//     latitude and longitude each lie within WX_STATION_BOX hundredths of a degree of
//     the position, reads those records and keeps the one nearest by great circle
//     (strictly nearer replaces, so a tie keeps the earlier record). Records marked
//     deleted are not stations. 1 with the station in `record`, 0 when there is none
//     (or the database is not open in mode 1). The database's current and next
//     positions are kept as they were.
//   - `wx_station_name` is pure: KSFO gives "SFO ", CYVR "CYVR".
#pragma once

#include <cstdint>
#include <functional>

#include "navdb/record.h"

// Half the side of the search square, hundredths of a degree.
constexpr int WX_STATION_BOX = 200;
// Product masks of the weather byte, as the station lists use them.
constexpr uint8_t WX_MASK_SA = 1, WX_MASK_FT = 2, WX_MASK_UA = 4, WX_MASK_NO = 8,
                  WX_MASK_FD = 48;  // FD and FDHI

int nearest_wx_station(nav_record& record, int32_t lat, int32_t lon, uint8_t mask);

// The same search among the stations `accept` takes (the winds of a bulletin need the
// nearest station the bulletin has a row for).
int nearest_wx_station_if(nav_record& record, int32_t lat, int32_t lon, uint8_t mask,
                          const std::function<bool(const nav_record&)>& accept);

// Four characters and a NUL into `dest` (5 bytes): an identifier beginning with K gives
// its characters 2 to 4 and a blank, any other its first four. Returns dest.
char* wx_station_name(char dest[5], const char ident[5]);
