// The route file entry written before version 3.1.9 (ROUTE_ENTRY_OLD_SIZE = 116 bytes).
//
// Such a file is, like the current one, a 16-bit entry count followed by the entries.
// The old entry decodes into the current waypoint record (formats/waypoint.h):
// the fields it has are carried, the fields it lacks get their neutral values (MEA 0,
// fuel 0.0, the sixth via character a blank, the reserved field at 93 zero), and the
// groundspeed is carried twice, into its own field and into the unused bytes at 99, as
// the conversion to 3.1.9 always wrote it. Old bytes 90-91, 96-99 and 104-107 are not
// carried. Decoding never fails: any 116 bytes are an entry. Little-endian.
//
//   OFFSET SIZE TYPE    FIELD          CURRENT OFFSET
//        0    5 chars   ident          0
//        5    3 chars   fac            5
//        8    2 int16   freq           8
//       10   20 chars   name           10
//       30    4 int32   lat            30
//       34    4 int32   lon            34
//       38    8 float64 range          38
//       46    8 float64 true_course    46
//       54    8 float64 distance       54
//       62    5 chars   via            62 (6 characters now)
//       67    5 chars   ref_ident      70
//       72    3 chars   ref_fac        75
//       75    1 int8    ref_var        78
//       76    4 float32 radial         79
//       80    4 float32 ref_dist       83
//       84    2 uint16  ete            87
//       86    2 uint16  eta            89
//       88    2 uint16  reserved       91
//       90    2         (not carried)
//       92    4 float32 groundspeed    95, and again at 99
//       96    4         (not carried)
//      100    4 float32 tas            103
//      104    4         (not carried)
//      108    2 uint16  altitude       111
//      110    1 char    alt_mark       113
//      111    1 char    tas_mark       114
//      112    2 int16   wind_dir       115
//      114    2 int16   wind_speed     117
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "formats/waypoint.h"
#include "platform/le_bytes.h"

inline constexpr std::size_t ROUTE_ENTRY_OLD_SIZE = 116;

inline void route_entry_old_decode(const uint8_t in[ROUTE_ENTRY_OLD_SIZE], waypoint& w) {
    using namespace le;
    w = waypoint{};
    std::memcpy(w.ident, in + 0, 5);
    std::memcpy(w.fac, in + 5, 3);
    w.freq = static_cast<int16_t>(get_u16(in + 8));
    std::memcpy(w.name, in + 10, 20);
    w.lat = static_cast<int32_t>(get_u32(in + 30));
    w.lon = static_cast<int32_t>(get_u32(in + 34));
    w.range = get_f64(in + 38);
    w.true_course = get_f64(in + 46);
    w.distance = get_f64(in + 54);
    std::memcpy(w.via, in + 62, 5);
    w.via[5] = ' ';
    w.mea = 0;
    std::memcpy(w.ref_ident, in + 67, 5);
    std::memcpy(w.ref_fac, in + 72, 3);
    w.ref_var = static_cast<int8_t>(in[75]);
    w.radial = get_f32(in + 76);
    w.ref_dist = get_f32(in + 80);
    w.ete = get_u16(in + 84);
    w.eta = get_u16(in + 86);
    w.reserved_91 = get_u16(in + 88);
    w.reserved_93 = 0;
    w.groundspeed = get_f32(in + 92);
    std::memcpy(w.reserved_99, in + 92, 4);
    w.tas = get_f32(in + 100);
    w.fuel = 0.0f;
    w.altitude = get_u16(in + 108);
    w.alt_mark = static_cast<char>(in[110]);
    w.tas_mark = static_cast<char>(in[111]);
    w.wind_dir = static_cast<int16_t>(get_u16(in + 112));
    w.wind_speed = static_cast<int16_t>(get_u16(in + 114));
}
