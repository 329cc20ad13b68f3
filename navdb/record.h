// Navigation records: the byte layouts of airfile.dat, intfile.dat and
// airfile.id1, their codecs, and the record-number and record-pointer forms.
//
// Contract. Each layout has one plain struct for the program and one pair of
// encode/decode functions over its exact bytes (little-endian, no padding, no
// terminators in character fields; character fields are code page 437,
// blank-padded). Decoding never fails: any byte string of the record size is
// a record. Widening (`ap_int_to_nav`) and narrowing (`ap_nav_to_int`) convert
// between the two record forms; every record the database hands out is in
// navigation-record form.
//
// nav_record, 107 bytes (airfile.dat):
//   OFFSET SIZE FIELD    TYPE     DESCRIPTION
//        0    1 status   char     ' ' active, 'd' marked for deletion
//        1    5 ident    char[5]  identifier, upper case, blank-padded
//        6    3 fac      char[3]  facility type; fac[0] is the class letter
//        9    2 freq     int16    0 none; 1..1599 kHz; >=1600 1/100 MHz
//       11   42 name     char[42] facility name (version record: "V3.3.0 ...")
//       53   26 city     char[26]
//       79    2 state    char[2]
//       81    2 country  char[2]
//       83    4 notam    char[4]  NOTAM identifier
//       87    2 runway   uint16   longest runway, feet
//       89    1 flags    uint8    facility flags (NAV_FLAG_*)
//       90    1 wx       uint8    weather products (NAV_WX_*)
//       91    1 source   uint8    source code, carried unchanged
//       92    4 lat      int32    latitude, 1/1000 arc-second, north positive
//       96    4 lon      int32    longitude, 1/1000 arc-second, WEST positive
//      100    1 var      int8     magnetic variation, degrees, west positive
//      101    2 elev     int16    elevation, feet
//      103    4 mtime    int32    last change, seconds since 1970-01-01
//
// int_record, 25 bytes (intfile.dat):
//   OFFSET SIZE FIELD    DESCRIPTION
//        0    1 status   as nav_record
//        1    5 ident
//        6    1 type     class letter (fac[0])
//        7    2 state
//        9    2 country
//       11    1 flags
//       12    1 source
//       13    4 lat      int32
//       17    4 lon      int32
//       21    4 mtime    int32
//
// id1_entry, 7 bytes (airfile.id1, one per airfile.dat record, same order):
//   OFFSET SIZE DESCRIPTION
//        0    2 fac[0], fac[1]
//        2    2 int16 lat / 36,000 (hundredths of a degree, toward zero)
//        4    2 int16 lon / 36,000
//        6    1 wx
//
// Record number (int32, stored in the index): airfile.dat position n -> n;
// intfile.dat position n -> 1,000,000 + n.
// Record pointer (int16, in route, airway and routing tables): airfile.dat
// position n -> n; intfile.dat position n -> 22999 - n. The two files hold at
// most 23,000 records together, so the pointers never collide.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

inline constexpr std::size_t NAV_RECORD_SIZE = 107;
inline constexpr std::size_t INT_RECORD_SIZE = 25;
inline constexpr std::size_t ID1_ENTRY_SIZE = 7;
inline constexpr std::size_t IDENT_LEN = 5;

inline constexpr int32_t INT_RECNO_BASE = 1000000;
inline constexpr int16_t INT_PTR_BASE = 22999;
inline constexpr int32_t AP_MAX_RECORDS = 23000;

// Internal coordinate units and the pre-filter's coarser unit.
inline constexpr int32_t COORD_PER_DEGREE = 3600000;
inline constexpr int32_t ID1_COORD_DIV = 36000;

// The version record and the data version this layout carries.
inline constexpr char AP_VERSION_IDENT[] = "*****";
inline constexpr char AP_DATA_VERSION[] = "V3.3.0 ";
inline constexpr std::size_t AP_DATA_VERSION_LEN = 7;

// Facility flags (nav_record::flags, int_record::flags). Bits 6 and 7 are
// common; bits 0-5 depend on the class letter.
inline constexpr uint8_t NAV_FLAG_NFDC = 0x80;  // from the published data
inline constexpr uint8_t NAV_FLAG_MARK = 0x40;
inline constexpr uint8_t NAV_FLAG_ILS = 0x01;          // A
inline constexpr uint8_t NAV_FLAG_LOM = 0x01;          // N
inline constexpr uint8_t NAV_FLAG_HIGH_STRUCT = 0x01;  // V
inline constexpr uint8_t NAV_FLAG_OTS_I = 0x02;        // V, N
inline constexpr uint8_t NAV_FLAG_OTS_II = 0x04;       // V, N
inline constexpr uint8_t NAV_FLAG_TWEB = 0x20;         // V, N
inline constexpr uint8_t NAV_FLAG_ER_HIGH = 0x01;      // I, W, X, B, P
inline constexpr uint8_t NAV_FLAG_ER_LOW = 0x02;
inline constexpr uint8_t NAV_FLAG_SID = 0x04;
inline constexpr uint8_t NAV_FLAG_IAP = 0x08;
inline constexpr uint8_t NAV_FLAG_AREA = 0x10;
inline constexpr uint8_t NAV_FLAG_STAR = 0x20;

// Weather products (nav_record::wx); zero means no weather reporting point.
inline constexpr uint8_t NAV_WX_SA = 0x01;
inline constexpr uint8_t NAV_WX_FT = 0x02;
inline constexpr uint8_t NAV_WX_UA = 0x04;
inline constexpr uint8_t NAV_WX_NO = 0x08;
inline constexpr uint8_t NAV_WX_FD = 0x10;
inline constexpr uint8_t NAV_WX_FDHI = 0x20;
inline constexpr uint8_t NAV_WX_SD = 0x40;

struct nav_record {
    char status;
    char ident[5];
    char fac[3];
    int16_t freq;
    char name[42];
    char city[26];
    char state[2];
    char country[2];
    char notam[4];
    uint16_t runway;
    uint8_t flags;
    uint8_t wx;
    uint8_t source;
    int32_t lat;
    int32_t lon;
    int8_t var;
    int16_t elev;
    int32_t mtime;

    // Field by field (the struct has padding, which no comparison may read).
    friend bool operator==(const nav_record&, const nav_record&) = default;
};

struct int_record {
    char status;
    char ident[5];
    char type;
    char state[2];
    char country[2];
    uint8_t flags;
    uint8_t source;
    int32_t lat;
    int32_t lon;
    int32_t mtime;
};

struct id1_entry {
    char fac[2];
    int16_t lat;  // hundredths of a degree
    int16_t lon;  // hundredths of a degree, west positive
    uint8_t wx;
};

void nav_record_encode(const nav_record& r, uint8_t out[NAV_RECORD_SIZE]);
nav_record nav_record_decode(const uint8_t in[NAV_RECORD_SIZE]);
void int_record_encode(const int_record& r, uint8_t out[INT_RECORD_SIZE]);
int_record int_record_decode(const uint8_t in[INT_RECORD_SIZE]);
void id1_entry_encode(const id1_entry& e, uint8_t out[ID1_ENTRY_SIZE]);
id1_entry id1_entry_decode(const uint8_t in[ID1_ENTRY_SIZE]);

// A record with every character field blank and every number zero.
nav_record nav_record_blank();

// The pre-filter entry of a navigation record.
id1_entry id1_entry_of(const nav_record& r);

// Widening: every field not in the intersection record becomes blank or 0;
// fac becomes the class letter and two blanks.
void ap_int_to_nav(nav_record& dst, const int_record& src);
// Narrowing: keeps status, ident, fac[0], state, country, flags, source,
// lat, lon, mtime; drops the rest.
void ap_nav_to_int(int_record& dst, const nav_record& src);

// True when a record of this class letter lives in airfile.dat ("ANV").
bool ap_class_in_airfile(char class_letter);

// Record numbers and pointers. Positions are 0-based file positions.
inline bool ap_recno_is_int(int32_t recno) {
    return recno >= INT_RECNO_BASE;
}
inline int32_t ap_int_recno(int32_t int_pos) {
    return INT_RECNO_BASE + int_pos;
}
inline int16_t ap_nav_ptr(int32_t nav_pos) {
    return static_cast<int16_t>(nav_pos);
}
inline int16_t ap_int_ptr(int32_t int_pos) {
    return static_cast<int16_t>(INT_PTR_BASE - int_pos);
}
// The pointer of the record with this record number.
int16_t ap_recno_to_ptr(int32_t recno);
// A pointer at or above the navigation record count denotes an intersection
// (no navigation record has a pointer equal to the count).
bool ap_ptr_is_int(int16_t ptr, int32_t nav_count);
// The record number a pointer denotes, given the navigation record count.
int32_t ap_ptr_to_recno(int16_t ptr, int32_t nav_count);

// A character field as text (all its bytes, blanks included).
template <std::size_t N>
std::string_view field_view(const char (&field)[N]) {
    return std::string_view(field, N);
}
