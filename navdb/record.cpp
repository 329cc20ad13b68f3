// Codecs of the navigation record, the intersection record and the
// pre-filter entry; widening, narrowing, record numbers and pointers.
#include "navdb/record.h"

#include <cstring>

#include "platform/le_bytes.h"

namespace {

// N is deduced from the field's declared array type, so the copy length follows the struct and a
// plain pointer will not compile here. Resizing a field in the struct therefore changes how many
// bytes are copied, while the offsets below must be changed by hand.
template <std::size_t N>
void put_chars(uint8_t* p, const char (&field)[N]) {
    std::memcpy(p, field, N);
}
// Fills the field completely and adds no terminator, so the result must be read with an explicit
// length, as field_view does.
template <std::size_t N>
void get_chars(char (&field)[N], const uint8_t* p) {
    std::memcpy(field, p, N);
}
template <std::size_t N>
void blank(char (&field)[N]) {
    std::memset(field, ' ', N);
}

// Byte offsets of the navigation record.
enum : std::size_t {
    // Each offset is the previous one plus that field's size: NAV_NAME 11 plus 42 characters gives
    // NAV_CITY 53.
    NAV_STATUS = 0,
    NAV_IDENT = 1,
    NAV_FAC = 6,
    NAV_FREQ = 9,
    NAV_NAME = 11,
    NAV_CITY = 53,
    NAV_STATE = 79,
    NAV_COUNTRY = 81,
    NAV_NOTAM = 83,
    NAV_RUNWAY = 87,
    NAV_FLAGS = 89,
    NAV_WX = 90,
    NAV_SOURCE = 91,
    NAV_LAT = 92,
    NAV_LON = 96,
    NAV_VAR = 100,
    NAV_ELEV = 101,
    NAV_MTIME = 103,
    NAV_END = 107
};
// Checks the total size only; the offsets in between have to be kept in step with the field sizes
// by hand.
static_assert(NAV_END == NAV_RECORD_SIZE);

// Byte offsets of the intersection record.
enum : std::size_t {
    INT_STATUS = 0,
    INT_IDENT = 1,
    INT_TYPE = 6,
    INT_STATE = 7,
    INT_COUNTRY = 9,
    INT_FLAGS = 11,
    INT_SOURCE = 12,
    INT_LAT = 13,
    INT_LON = 17,
    INT_MTIME = 21,
    INT_END = 25
};
static_assert(INT_END == INT_RECORD_SIZE);

// Byte offsets of the pre-filter entry.
enum : std::size_t { ID1_FAC = 0, ID1_LAT = 2, ID1_LON = 4, ID1_WX = 6, ID1_END = 7 };
static_assert(ID1_END == ID1_ENTRY_SIZE);

}  // namespace

// Writes field by field instead of copying the struct, because the file puts freq at odd offset 9,
// where a compiler would normally insert padding, and because the byte order must not depend on
// the host.
void nav_record_encode(const nav_record& r, uint8_t out[NAV_RECORD_SIZE]) {
    out[NAV_STATUS] = static_cast<uint8_t>(r.status);
    put_chars(out + NAV_IDENT, r.ident);
    put_chars(out + NAV_FAC, r.fac);
    le::put_u16(out + NAV_FREQ, static_cast<uint16_t>(r.freq));
    put_chars(out + NAV_NAME, r.name);
    put_chars(out + NAV_CITY, r.city);
    put_chars(out + NAV_STATE, r.state);
    put_chars(out + NAV_COUNTRY, r.country);
    put_chars(out + NAV_NOTAM, r.notam);
    le::put_u16(out + NAV_RUNWAY, r.runway);
    out[NAV_FLAGS] = r.flags;
    out[NAV_WX] = r.wx;
    out[NAV_SOURCE] = r.source;
    le::put_u32(out + NAV_LAT, static_cast<uint32_t>(r.lat));
    le::put_u32(out + NAV_LON, static_cast<uint32_t>(r.lon));
    out[NAV_VAR] = static_cast<uint8_t>(r.var);
    // The cast keeps the two's-complement bits: an elevation of -12 is stored as 65524, and the
    // int16_t cast in nav_record_decode turns it back into -12.
    le::put_u16(out + NAV_ELEV, static_cast<uint16_t>(r.elev));
    le::put_u32(out + NAV_MTIME, static_cast<uint32_t>(r.mtime));
}

nav_record nav_record_decode(const uint8_t in[NAV_RECORD_SIZE]) {
    nav_record r{};
    r.status = static_cast<char>(in[NAV_STATUS]);
    get_chars(r.ident, in + NAV_IDENT);
    get_chars(r.fac, in + NAV_FAC);
    r.freq = static_cast<int16_t>(le::get_u16(in + NAV_FREQ));
    get_chars(r.name, in + NAV_NAME);
    get_chars(r.city, in + NAV_CITY);
    get_chars(r.state, in + NAV_STATE);
    get_chars(r.country, in + NAV_COUNTRY);
    get_chars(r.notam, in + NAV_NOTAM);
    r.runway = le::get_u16(in + NAV_RUNWAY);
    r.flags = in[NAV_FLAGS];
    r.wx = in[NAV_WX];
    r.source = in[NAV_SOURCE];
    r.lat = static_cast<int32_t>(le::get_u32(in + NAV_LAT));
    r.lon = static_cast<int32_t>(le::get_u32(in + NAV_LON));
    // Going through int8_t restores the sign: byte 0xFB becomes -5, which is 5 degrees east.
    r.var = static_cast<int8_t>(in[NAV_VAR]);
    r.elev = static_cast<int16_t>(le::get_u16(in + NAV_ELEV));
    r.mtime = static_cast<int32_t>(le::get_u32(in + NAV_MTIME));
    return r;
}

void int_record_encode(const int_record& r, uint8_t out[INT_RECORD_SIZE]) {
    out[INT_STATUS] = static_cast<uint8_t>(r.status);
    put_chars(out + INT_IDENT, r.ident);
    out[INT_TYPE] = static_cast<uint8_t>(r.type);
    put_chars(out + INT_STATE, r.state);
    put_chars(out + INT_COUNTRY, r.country);
    out[INT_FLAGS] = r.flags;
    out[INT_SOURCE] = r.source;
    le::put_u32(out + INT_LAT, static_cast<uint32_t>(r.lat));
    le::put_u32(out + INT_LON, static_cast<uint32_t>(r.lon));
    le::put_u32(out + INT_MTIME, static_cast<uint32_t>(r.mtime));
}

int_record int_record_decode(const uint8_t in[INT_RECORD_SIZE]) {
    int_record r{};
    r.status = static_cast<char>(in[INT_STATUS]);
    get_chars(r.ident, in + INT_IDENT);
    r.type = static_cast<char>(in[INT_TYPE]);
    get_chars(r.state, in + INT_STATE);
    get_chars(r.country, in + INT_COUNTRY);
    r.flags = in[INT_FLAGS];
    r.source = in[INT_SOURCE];
    r.lat = static_cast<int32_t>(le::get_u32(in + INT_LAT));
    r.lon = static_cast<int32_t>(le::get_u32(in + INT_LON));
    r.mtime = static_cast<int32_t>(le::get_u32(in + INT_MTIME));
    return r;
}

void id1_entry_encode(const id1_entry& e, uint8_t out[ID1_ENTRY_SIZE]) {
    put_chars(out + ID1_FAC, e.fac);
    le::put_u16(out + ID1_LAT, static_cast<uint16_t>(e.lat));
    le::put_u16(out + ID1_LON, static_cast<uint16_t>(e.lon));
    out[ID1_WX] = e.wx;
}

id1_entry id1_entry_decode(const uint8_t in[ID1_ENTRY_SIZE]) {
    id1_entry e{};
    get_chars(e.fac, in + ID1_FAC);
    e.lat = static_cast<int16_t>(le::get_u16(in + ID1_LAT));
    e.lon = static_cast<int16_t>(le::get_u16(in + ID1_LON));
    e.wx = in[ID1_WX];
    return e;
}

nav_record nav_record_blank() {
    // Zeroes the numbers, but leaves the character fields as NUL bytes, so each of those still has
    // to be filled with blanks below.
    nav_record r{};
    r.status = ' ';
    blank(r.ident);
    blank(r.fac);
    blank(r.name);
    blank(r.city);
    blank(r.state);
    blank(r.country);
    blank(r.notam);
    return r;
}

id1_entry id1_entry_of(const nav_record& r) {
    id1_entry e{};
    e.fac[0] = r.fac[0];
    e.fac[1] = r.fac[1];
    // Divides before narrowing, so the quotient fits 16 bits: 180 degrees is 648,000,000 / 36,000
    // = 18,000. Division truncates toward zero, so values from -35,999 to 35,999 all give 0.
    e.lat = static_cast<int16_t>(r.lat / ID1_COORD_DIV);
    e.lon = static_cast<int16_t>(r.lon / ID1_COORD_DIV);
    e.wx = r.wx;
    return e;
}

void ap_int_to_nav(nav_record& dst, const int_record& src) {
    // Has to come first, since it overwrites the whole destination; it also supplies the blanks
    // that stay in fac[1] and fac[2].
    dst = nav_record_blank();
    dst.status = src.status;
    std::memcpy(dst.ident, src.ident, sizeof dst.ident);
    dst.fac[0] = src.type;
    std::memcpy(dst.state, src.state, sizeof dst.state);
    std::memcpy(dst.country, src.country, sizeof dst.country);
    dst.flags = src.flags;
    dst.source = src.source;
    dst.lat = src.lat;
    dst.lon = src.lon;
    dst.mtime = src.mtime;
}

// Undoes ap_int_to_nav without loss, but the opposite round trip loses name, city, freq, wx and
// the other fields an intersection record has no room for.
void ap_nav_to_int(int_record& dst, const nav_record& src) {
    dst = int_record{};
    dst.status = src.status;
    std::memcpy(dst.ident, src.ident, sizeof dst.ident);
    dst.type = src.fac[0];
    std::memcpy(dst.state, src.state, sizeof dst.state);
    std::memcpy(dst.country, src.country, sizeof dst.country);
    dst.flags = src.flags;
    dst.source = src.source;
    dst.lat = src.lat;
    dst.lon = src.lon;
    dst.mtime = src.mtime;
}

// The comparison is case-sensitive, and any other character, a blank included, counts as not in
// airfile.dat.
bool ap_class_in_airfile(char class_letter) {
    return class_letter == 'A' || class_letter == 'N' || class_letter == 'V';
}

// Record number 1,000,005 is position 5 and gives pointer 22,994; record number 1,234 stays 1,234.
// Positions must stay below AP_MAX_RECORDS for the result to fit and be unique.
int16_t ap_recno_to_ptr(int32_t recno) {
    return ap_recno_is_int(recno) ? ap_int_ptr(recno - INT_RECNO_BASE) : ap_nav_ptr(recno);
}

// With n navigation and m intersection records, the lowest intersection pointer is 23,000 - m,
// which is at least n while n + m stays within 23,000. The count must be the one that matches the
// pointer: 15,000 is an intersection when the count is 15,000, but a navigation record when it is
// 16,000.
bool ap_ptr_is_int(int16_t ptr, int32_t nav_count) {
    return ptr >= nav_count;
}

// Reverses ap_recno_to_ptr: with a count of 15,000, pointer 22,994 gives position 5 and record
// number 1,000,005. Nothing here checks that the record exists, and a negative pointer comes back
// unchanged as a negative number.
int32_t ap_ptr_to_recno(int16_t ptr, int32_t nav_count) {
    return ap_ptr_is_int(ptr, nav_count) ? ap_int_recno(INT_PTR_BASE - ptr) : ptr;
}
