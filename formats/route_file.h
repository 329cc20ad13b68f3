// Route file codec: the bytes of a saved route and their safe load and save.
//
// A route file is the route table as it stands in memory, little-endian, with no header:
//
//   OFFSET      SIZE         TYPE    FIELD
//        0         2         int16   count of waypoints, 0 .. ROUTE_FILE_MAX_COUNT
//        2   119 * count     records the waypoint records 0 .. count-1 (waypoint.h layout)
//
// Bytes after the last record are ignored. The side entries are not stored.
//
// Contract:
//   - Every function returns a route_file_result; RF_OK (0) is success. On any failure
//     the output vector is left exactly as it was, and no file but the temporary one is
//     changed.
//   - Decoding never reads past the bytes it is given: a count below 0 or above
//     ROUTE_FILE_MAX_COUNT is RF_BAD_COUNT, fewer bytes than the count needs RF_SHORT.
//   - Saving writes a temporary file of an unpredictable name beside the route (created
//     afresh, so a link planted there is never followed), flushes it to the disk, makes
//     `<path with .BAK>` a hard link to (or copy of) the existing file, replacing the old
//     backup, and renames the new file over the route. The route's name holds the old
//     route or the new one at every moment. A write that fails (disk full, no
//     permission) removes the temporary file and leaves the existing file and its backup
//     as they were.
//   - Paths are POSIX paths; an existing file is found case-insensitively (files.h), so
//     "sfolax.rou" is the file that SFOLAX.ROU replaces.
//   - No windows, no messages on the screen: `route_file_message` gives the text a
//     command shows for a result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "formats/waypoint.h"

constexpr std::size_t ROUTE_FILE_COUNT_SIZE = 2;
constexpr int ROUTE_FILE_MAX_COUNT = 100;  // the route table's capacity

enum route_file_result : int {
    RF_OK = 0,
    RF_OPEN = 1,         // the file to load, or the temporary file, cannot be opened
    RF_BAD_COUNT = 2,    // the count is negative or above ROUTE_FILE_MAX_COUNT
    RF_SHORT = 3,        // the file ends before the records its count announces
    RF_READ = 4,         // reading the file failed
    RF_WRITE = 5,        // writing, flushing or closing the temporary file failed
    RF_BACKUP_NAME = 6,  // the backup name cannot be formed from the path
    RF_RENAME_OLD = 7,   // the existing file cannot be kept as the backup
    RF_RENAME_NEW = 8,   // the temporary file cannot take the file's name
};

// The message a command shows for a result ("" for RF_OK).
const char* route_file_message(int result);

// Extension of the backup file beside a route file.
inline constexpr char ROUTE_FILE_BAK_EXT[] = ".BAK";

// `path` with its extension replaced by `ext`, which must be '.' and at most three
// characters; "" when it is not.
std::string route_file_sibling(const std::string& path, const std::string& ext);

// The bytes of a route file holding `count` waypoints (count clamped to 0 .. 100).
std::vector<uint8_t> route_file_encode(const waypoint* wpts, int count);

// Decodes route file bytes into `out` (replacing its contents). RF_OK, RF_BAD_COUNT or
// RF_SHORT.
int route_file_decode(std::span<const uint8_t> bytes, std::vector<waypoint>& out);

// Reads an open file from its current position to its end and decodes it. RF_OK,
// RF_READ, RF_BAD_COUNT or RF_SHORT. The file is not closed.
int route_file_read(std::FILE* file, std::vector<waypoint>& out);

// Opens `path` (case-insensitively), reads and decodes it. RF_OPEN or route_file_read's.
int route_file_load(const std::string& path, std::vector<waypoint>& out);

// Saves `count` waypoints as `path` through the temporary file and the backup (see the
// contract). RF_OK, RF_BACKUP_NAME, RF_OPEN, RF_WRITE, RF_RENAME_OLD or RF_RENAME_NEW.
int route_file_save(const std::string& path, const waypoint* wpts, int count);
