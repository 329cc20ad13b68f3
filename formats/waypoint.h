// Waypoint record and side entry: the two records of the route table.
//
// The waypoint record is also the record of a route file, so its 119-byte encoding is a
// file format. Character fields are blank-padded, never NUL-terminated. All numbers are
// little-endian.
//
// Waypoint record (WAYPOINT_SIZE = 119 bytes):
//
//   OFFSET SIZE TYPE    FIELD         MEANING
//        0    5 chars   ident         identifier (or "-LTLN", "-RNAV", "-RN2 ", "**TOC" ...)
//        5    3 chars   fac           facility type; 'R'/'U' user point, '*' computed point
//        8    2 int16   freq          frequency (own, or of the reference VOR once assigned)
//       10   20 chars   name          facility name or descriptive text
//       30    4 int32   lat           latitude, thousandths of an arc-second, north positive
//       34    4 int32   lon           longitude, thousandths of an arc-second, west positive
//       38    8 float64 range         reception range, nm
//       46    8 float64 true_course   true course of the leg that starts here, degrees
//       54    8 float64 distance      length of the leg that starts here, nm
//       62    6 chars   via           airway of the leg that ends here, or "D->   "
//       68    2 int16   mea           MEA of the leg that ends here, hundreds of feet
//       70    5 chars   ref_ident     RNAV reference VOR identifier
//       75    3 chars   ref_fac       its facility type
//       78    1 int8    ref_var       magnetic variation used here, degrees, west positive
//       79    4 float32 radial        true bearing from the reference VOR, degrees
//       83    4 float32 ref_dist      distance from the reference VOR, nm
//       87    2 uint16  ete           time of the leg that starts here, seconds
//       89    2 uint16  eta           time from the departure point to here, seconds
//       91    2 uint16  reserved_91   kept 0
//       93    2 uint16  reserved_93   kept 0
//       95    4 float32 groundspeed   knots, leg that starts here
//       99    4 bytes   reserved_99   unused; left unchanged when a record is blanked
//      103    4 float32 tas           true airspeed, knots, leg that starts here
//      107    4 float32 fuel          fuel of the leg that ends here (record 0: run-up fuel)
//      111    2 uint16  altitude      feet
//      113    1 char    alt_mark      'D' cruise, 'H' fixed (field elevation), 'C' climbing
//      114    1 char    tas_mark      'D' cruise TAS, 'C' climb TAS
//      115    2 int16   wind_dir      degrees true the wind blows from; -1 = no wind
//      117    2 int16   wind_speed    knots
//
// Side entry (SIDE_ENTRY_SIZE = 23 bytes; memory only, never written to a file):
//
//   OFFSET SIZE TYPE    FIELD         MEANING
//        0    2 int16   rec_ptr       record pointer of the database fix, -1 = none
//        2    4 float32 mean_course   mean true course of the leg that ends here
//        6    4 float32 true_heading  mean course + wind correction, 0-360
//       10    4 float32 wca           wind correction angle of the leg that ends here
//       14    4 float32 mag_heading   true heading + reference variation, 0-360
//       18    4 float32 total_fuel    fuel used from the start to here
//       22    1 uint8   flags         bit 0 SIDE_INSERTED, bit 1 SIDE_STRIP
//
// Leg rule: course, distance, ETE, groundspeed and TAS of leg i -> i+1 stand in record i;
// via, MEA, fuel and ETA of that leg stand in record i+1.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::size_t WAYPOINT_SIZE = 119;
constexpr std::size_t SIDE_ENTRY_SIZE = 23;

// The via of a direct leg.
inline constexpr char VIA_DIRECT[] = "D->   ";

struct waypoint {
    char ident[5];
    char fac[3];
    int16_t freq;
    char name[20];
    int32_t lat;
    int32_t lon;
    double range;
    double true_course;
    double distance;
    char via[6];
    int16_t mea;
    char ref_ident[5];
    char ref_fac[3];
    int8_t ref_var;
    float radial;
    float ref_dist;
    uint16_t ete;
    uint16_t eta;
    uint16_t reserved_91;
    uint16_t reserved_93;
    float groundspeed;
    uint8_t reserved_99[4];
    float tas;
    float fuel;
    uint16_t altitude;
    char alt_mark;
    char tas_mark;
    int16_t wind_dir;
    int16_t wind_speed;
};

// Router flags of a side entry.
enum : uint8_t { SIDE_INSERTED = 0x01, SIDE_STRIP = 0x02 };

struct side_entry {
    int16_t rec_ptr;
    float mean_course;
    float true_heading;
    float wca;
    float mag_heading;
    float total_fuel;
    uint8_t flags;
};

void waypoint_encode(const waypoint& w, uint8_t out[WAYPOINT_SIZE]);
void waypoint_decode(const uint8_t in[WAYPOINT_SIZE], waypoint& w);
void side_entry_encode(const side_entry& s, uint8_t out[SIDE_ENTRY_SIZE]);
void side_entry_decode(const uint8_t in[SIDE_ENTRY_SIZE], side_entry& s);

// Blank values of the two records. The waypoint's wind takes the configured default
// wind; reserved_99 is left as it was.
void waypoint_blank(waypoint& w);
void side_entry_blank(side_entry& s);

// Point classes by facility type and identifier.
inline bool wpt_is_user(const waypoint& w) {
    return w.fac[0] == 'R' || w.fac[0] == 'U';
}
inline bool wpt_is_computed(const waypoint& w) {
    return w.fac[0] == '*';
}
inline bool wpt_is_toc_tod(const waypoint& w) {
    return w.ident[0] == '*' && w.ident[1] == '*';
}
