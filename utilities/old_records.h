// Data-file record layouts of database versions before 3.3.0.
//
// The converters read and write these layouts and nothing else does; the current
// layouts are those of navdb/record.h. Each old layout decodes into the current
// in-memory record (the fields it lacks come back zero) and, where a converter writes
// it, encodes from it (the fields it lacks are dropped). Decoding never fails: any byte
// string of the record size is a record. Little-endian, no padding, character fields
// copied byte for byte.
//
// Navigation record, version 3.0.0 (NAV_RECORD_V30_SIZE = 105) and versions 3.1.0 to
// 3.2.2 (NAV_RECORD_V31_SIZE = 106). Offsets 0 to 89 are those of every version:
//   OFFSET SIZE FIELD     3.0.0  3.1.0
//        0    1 status
//        1    5 ident
//        6    3 fac
//        9    2 freq      int16
//       11   42 name
//       53   26 city
//       79    2 state
//       81    2 country
//       83    4 notam
//       87    2 runway    uint16
//       89    1 flags
//                source     -     90
//                lat        90    91   int32
//                lon        94    95   int32
//                var        98    99   int8
//                elev       99   100   int16
//                mtime     101   102   int32
//
// Intersection record, version 3.0.0 (INT_RECORD_V30_SIZE = 24):
//   OFFSET SIZE FIELD
//        0    1 status
//        1    5 ident
//        6    1 type
//        7    2 state
//        9    2 country
//       11    1 flags
//       12    4 lat       int32
//       16    4 lon       int32
//       20    4 mtime     int32
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "navdb/record.h"
#include "platform/le_bytes.h"

inline constexpr std::size_t NAV_RECORD_V30_SIZE = 105;
inline constexpr std::size_t NAV_RECORD_V31_SIZE = 106;
inline constexpr std::size_t INT_RECORD_V30_SIZE = 24;

// The source code version 3.1.0 gave to published (NFDC) records when it introduced
// the field; user records got 0.
inline constexpr uint8_t V31_NFDC_SOURCE = 30;

namespace old_records_detail {

// Offsets 0 to 89 of every navigation record version.
enum : std::size_t {
    STATUS = 0,
    IDENT = 1,
    FAC = 6,
    FREQ = 9,
    NAME = 11,
    CITY = 53,
    STATE = 79,
    COUNTRY = 81,
    NOTAM = 83,
    RUNWAY = 87,
    FLAGS = 89,
    HEAD_END = 90
};

inline void head_decode(const uint8_t* in, nav_record& r) {
    r.status = static_cast<char>(in[STATUS]);
    std::memcpy(r.ident, in + IDENT, sizeof r.ident);
    std::memcpy(r.fac, in + FAC, sizeof r.fac);
    r.freq = static_cast<int16_t>(le::get_u16(in + FREQ));
    std::memcpy(r.name, in + NAME, sizeof r.name);
    std::memcpy(r.city, in + CITY, sizeof r.city);
    std::memcpy(r.state, in + STATE, sizeof r.state);
    std::memcpy(r.country, in + COUNTRY, sizeof r.country);
    std::memcpy(r.notam, in + NOTAM, sizeof r.notam);
    r.runway = le::get_u16(in + RUNWAY);
    r.flags = in[FLAGS];
}

inline void head_encode(const nav_record& r, uint8_t* out) {
    out[STATUS] = static_cast<uint8_t>(r.status);
    std::memcpy(out + IDENT, r.ident, sizeof r.ident);
    std::memcpy(out + FAC, r.fac, sizeof r.fac);
    le::put_u16(out + FREQ, static_cast<uint16_t>(r.freq));
    std::memcpy(out + NAME, r.name, sizeof r.name);
    std::memcpy(out + CITY, r.city, sizeof r.city);
    std::memcpy(out + STATE, r.state, sizeof r.state);
    std::memcpy(out + COUNTRY, r.country, sizeof r.country);
    std::memcpy(out + NOTAM, r.notam, sizeof r.notam);
    le::put_u16(out + RUNWAY, r.runway);
    out[FLAGS] = r.flags;
}

// lat, lon, var, elev and mtime, which follow one another in every version from `at`.
inline void tail_decode(const uint8_t* at, nav_record& r) {
    r.lat = static_cast<int32_t>(le::get_u32(at + 0));
    r.lon = static_cast<int32_t>(le::get_u32(at + 4));
    r.var = static_cast<int8_t>(at[8]);
    r.elev = static_cast<int16_t>(le::get_u16(at + 9));
    r.mtime = static_cast<int32_t>(le::get_u32(at + 11));
}

inline void tail_encode(const nav_record& r, uint8_t* at) {
    le::put_u32(at + 0, static_cast<uint32_t>(r.lat));
    le::put_u32(at + 4, static_cast<uint32_t>(r.lon));
    at[8] = static_cast<uint8_t>(r.var);
    le::put_u16(at + 9, static_cast<uint16_t>(r.elev));
    le::put_u32(at + 11, static_cast<uint32_t>(r.mtime));
}
inline constexpr std::size_t TAIL_SIZE = 15;

static_assert(HEAD_END + TAIL_SIZE == NAV_RECORD_V30_SIZE);
static_assert(HEAD_END + 1 + TAIL_SIZE == NAV_RECORD_V31_SIZE);

}  // namespace old_records_detail

// Version 3.0.0 navigation record; `wx` and `source` come back 0.
inline nav_record nav_record_v30_decode(const uint8_t in[NAV_RECORD_V30_SIZE]) {
    using namespace old_records_detail;
    nav_record r{};
    head_decode(in, r);
    tail_decode(in + HEAD_END, r);
    return r;
}

// Version 3.1.0 navigation record; `wx` comes back 0.
inline nav_record nav_record_v31_decode(const uint8_t in[NAV_RECORD_V31_SIZE]) {
    using namespace old_records_detail;
    nav_record r{};
    head_decode(in, r);
    r.source = in[HEAD_END];
    tail_decode(in + HEAD_END + 1, r);
    return r;
}

// Version 3.1.0 navigation record; `wx` is dropped.
inline void nav_record_v31_encode(const nav_record& r, uint8_t out[NAV_RECORD_V31_SIZE]) {
    using namespace old_records_detail;
    head_encode(r, out);
    out[HEAD_END] = r.source;
    tail_encode(r, out + HEAD_END + 1);
}

// Version 3.0.0 intersection record; `source` comes back 0.
inline int_record int_record_v30_decode(const uint8_t in[INT_RECORD_V30_SIZE]) {
    using namespace old_records_detail;
    int_record r{};
    r.status = static_cast<char>(in[0]);
    std::memcpy(r.ident, in + 1, sizeof r.ident);
    r.type = static_cast<char>(in[6]);
    std::memcpy(r.state, in + 7, sizeof r.state);
    std::memcpy(r.country, in + 9, sizeof r.country);
    r.flags = in[11];
    r.lat = static_cast<int32_t>(le::get_u32(in + 12));
    r.lon = static_cast<int32_t>(le::get_u32(in + 16));
    r.mtime = static_cast<int32_t>(le::get_u32(in + 20));
    return r;
}

// True for the version record ("*****").
inline bool is_version_record(const nav_record& r) {
    return std::memcmp(r.ident, AP_VERSION_IDENT, IDENT_LEN) == 0;
}

// Writes a version text and its terminating NUL at the start of the version record's
// name, as the converters stamp the version they produce; the rest of the name stays.
inline void stamp_version(nav_record& r, const char (&version)[8]) {
    std::memcpy(r.name, version, sizeof version);
}
