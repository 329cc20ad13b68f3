// Codecs and blank values of the waypoint record and the side entry.
#include "planner/route/waypoint.h"

#include <bit>
#include <cstring>

#include "planner/shell/config.h"

namespace {

// Little-endian field helpers over a byte buffer.
void put_u16(uint8_t* p, uint16_t v) {
    // The low byte goes first by shifting, so the layout is the same on any host: 0x1234 is stored
    // as 34 12.
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
uint16_t get_u16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
void put_u32(uint8_t* p, uint32_t v) {
    for (int k = 0; k < 4; ++k) p[k] = uint8_t(v >> (8 * k));
}
uint32_t get_u32(const uint8_t* p) {
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would run
    // into the sign bit.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void put_u64(uint8_t* p, uint64_t v) {
    for (int k = 0; k < 8; ++k) p[k] = uint8_t(v >> (8 * k));
}
uint64_t get_u64(const uint8_t* p) {
    uint64_t v = 0;
    // Starts at the highest byte, so that p[0] ends up lowest, mirroring put_u64.
    for (int k = 7; k >= 0; --k) v = v << 8 | p[k];
    return v;
}
void put_f32(uint8_t* p, float v) {
    // Copies the bit pattern instead of converting the number, so fractions and the -1.0f markers
    // come back exactly.
    put_u32(p, std::bit_cast<uint32_t>(v));
}
float get_f32(const uint8_t* p) {
    return std::bit_cast<float>(get_u32(p));
}
void put_f64(uint8_t* p, double v) {
    put_u64(p, std::bit_cast<uint64_t>(v));
}
double get_f64(const uint8_t* p) {
    return std::bit_cast<double>(get_u64(p));
}

}  // namespace

// The fields are packed without gaps, each offset being the previous one plus its width; the last
// starts at 117 and makes 119 bytes. Several numbers therefore lie at odd offsets and go through
// the byte helpers. A changed width moves every later offset, here and in waypoint_decode alike.
void waypoint_encode(const waypoint& w, uint8_t out[WAYPOINT_SIZE]) {
    std::memcpy(out + 0, w.ident, 5);
    std::memcpy(out + 5, w.fac, 3);
    put_u16(out + 8, uint16_t(w.freq));
    std::memcpy(out + 10, w.name, 20);
    put_u32(out + 30, uint32_t(w.lat));
    put_u32(out + 34, uint32_t(w.lon));
    put_f64(out + 38, w.range);
    put_f64(out + 46, w.true_course);
    put_f64(out + 54, w.distance);
    std::memcpy(out + 62, w.via, 6);
    put_u16(out + 68, uint16_t(w.mea));
    std::memcpy(out + 70, w.ref_ident, 5);
    std::memcpy(out + 75, w.ref_fac, 3);
    out[78] = uint8_t(w.ref_var);
    put_f32(out + 79, w.radial);
    put_f32(out + 83, w.ref_dist);
    put_u16(out + 87, w.ete);
    put_u16(out + 89, w.eta);
    put_u16(out + 91, w.reserved_91);
    put_u16(out + 93, w.reserved_93);
    put_f32(out + 95, w.groundspeed);
    std::memcpy(out + 99, w.reserved_99, 4);
    put_f32(out + 103, w.tas);
    put_f32(out + 107, w.fuel);
    put_u16(out + 111, w.altitude);
    out[113] = uint8_t(w.alt_mark);
    out[114] = uint8_t(w.tas_mark);
    put_u16(out + 115, uint16_t(w.wind_dir));
    put_u16(out + 117, uint16_t(w.wind_speed));
}

void waypoint_decode(const uint8_t in[WAYPOINT_SIZE], waypoint& w) {
    std::memcpy(w.ident, in + 0, 5);
    std::memcpy(w.fac, in + 5, 3);
    // The cast back to a signed type restores negatives: FF FF reads as 65535 and becomes -1.
    w.freq = int16_t(get_u16(in + 8));
    std::memcpy(w.name, in + 10, 20);
    w.lat = int32_t(get_u32(in + 30));
    w.lon = int32_t(get_u32(in + 34));
    w.range = get_f64(in + 38);
    w.true_course = get_f64(in + 46);
    w.distance = get_f64(in + 54);
    std::memcpy(w.via, in + 62, 6);
    w.mea = int16_t(get_u16(in + 68));
    std::memcpy(w.ref_ident, in + 70, 5);
    std::memcpy(w.ref_fac, in + 75, 3);
    w.ref_var = int8_t(in[78]);
    w.radial = get_f32(in + 79);
    w.ref_dist = get_f32(in + 83);
    w.ete = get_u16(in + 87);
    w.eta = get_u16(in + 89);
    w.reserved_91 = get_u16(in + 91);
    w.reserved_93 = get_u16(in + 93);
    w.groundspeed = get_f32(in + 95);
    std::memcpy(w.reserved_99, in + 99, 4);
    w.tas = get_f32(in + 103);
    w.fuel = get_f32(in + 107);
    w.altitude = get_u16(in + 111);
    w.alt_mark = char(in[113]);
    w.tas_mark = char(in[114]);
    w.wind_dir = int16_t(get_u16(in + 115));
    w.wind_speed = int16_t(get_u16(in + 117));
}

// Packed like the waypoint: 2 bytes, five floats of 4 and a flag byte make 23. A rec_ptr of -1 is
// written as FF FF.
void side_entry_encode(const side_entry& s, uint8_t out[SIDE_ENTRY_SIZE]) {
    put_u16(out + 0, uint16_t(s.rec_ptr));
    put_f32(out + 2, s.mean_course);
    put_f32(out + 6, s.true_heading);
    put_f32(out + 10, s.wca);
    put_f32(out + 14, s.mag_heading);
    put_f32(out + 18, s.total_fuel);
    out[22] = s.flags;
}

void side_entry_decode(const uint8_t in[SIDE_ENTRY_SIZE], side_entry& s) {
    s.rec_ptr = int16_t(get_u16(in + 0));
    s.mean_course = get_f32(in + 2);
    s.true_heading = get_f32(in + 6);
    s.wca = get_f32(in + 10);
    s.mag_heading = get_f32(in + 14);
    s.total_fuel = get_f32(in + 18);
    s.flags = in[22];
}

void waypoint_blank(waypoint& w) {
    // Assigning waypoint{} would wipe reserved_99, so its bytes are set aside and put back. A slot
    // blanked for reuse thus still carries those of its former content.
    uint8_t keep[4];
    std::memcpy(keep, w.reserved_99, 4);
    w = waypoint{};
    std::memcpy(w.reserved_99, keep, 4);
    // Text fields are padded with blanks and carry no terminator, so readers must go by the field
    // length.
    std::memset(w.ident, ' ', 5);
    std::memset(w.fac, ' ', 3);
    std::memset(w.name, ' ', 20);
    std::memcpy(w.via, VIA_DIRECT, 6);
    std::memset(w.ref_ident, ' ', 5);
    std::memset(w.ref_fac, ' ', 3);
    w.alt_mark = 'D';
    w.tas_mark = 'D';
    // The default wind is copied when the entry is blanked; changing the defaults later does not
    // alter it.
    w.wind_dir = default_wind_dir;
    w.wind_speed = default_wind_speed;
}

void side_entry_blank(side_entry& s) {
    s = side_entry{};
    // -1 stands for no database record, as 0 could be a real record number.
    s.rec_ptr = -1;
    // Negative means not yet known, since 0 is a valid course or heading.
    s.mean_course = -1.0f;
    s.true_heading = -1.0f;
    s.mag_heading = -1.0f;
}
