// Codecs and blank values of the waypoint record and the side entry.
#include "formats/waypoint.h"

#include <cstring>

#include "formats/config.h"
#include "platform/le_bytes.h"

// Writes each field at its fixed offset instead of copying the struct, because the compiler may
// pad the struct while the file layout is packed: range starts at 38, right after lon at 34 + 4.
// The last field ends at 117 + 2 = 119. The array parameter is really a pointer, so the caller
// must supply all 119 bytes.
void waypoint_encode(const waypoint& w, uint8_t out[WAYPOINT_SIZE]) {
    std::memcpy(out + 0, w.ident, 5);
    std::memcpy(out + 5, w.fac, 3);
    le::put_u16(out + 8, uint16_t(w.freq));
    std::memcpy(out + 10, w.name, 20);
    le::put_u32(out + 30, uint32_t(w.lat));
    le::put_u32(out + 34, uint32_t(w.lon));
    le::put_f64(out + 38, w.range);
    le::put_f64(out + 46, w.true_course);
    le::put_f64(out + 54, w.distance);
    std::memcpy(out + 62, w.via, 6);
    le::put_u16(out + 68, uint16_t(w.mea));
    std::memcpy(out + 70, w.ref_ident, 5);
    std::memcpy(out + 75, w.ref_fac, 3);
    // The cast keeps the bit pattern, so a variation of -14 is stored as 0xF2 and the int8_t cast
    // in waypoint_decode gives -14 back.
    out[78] = uint8_t(w.ref_var);
    le::put_f32(out + 79, w.radial);
    le::put_f32(out + 83, w.ref_dist);
    le::put_u16(out + 87, w.ete);
    le::put_u16(out + 89, w.eta);
    le::put_u16(out + 91, w.reserved_91);
    le::put_u16(out + 93, w.reserved_93);
    le::put_f32(out + 95, w.groundspeed);
    std::memcpy(out + 99, w.reserved_99, 4);
    le::put_f32(out + 103, w.tas);
    le::put_f32(out + 107, w.fuel);
    le::put_u16(out + 111, w.altitude);
    out[113] = uint8_t(w.alt_mark);
    out[114] = uint8_t(w.tas_mark);
    le::put_u16(out + 115, uint16_t(w.wind_dir));
    le::put_u16(out + 117, uint16_t(w.wind_speed));
}

// Mirror of waypoint_encode: an offset changed in one must change in the other. Every field is
// assigned, so nothing of the old w remains, and no value is checked for range or meaning.
void waypoint_decode(const uint8_t in[WAYPOINT_SIZE], waypoint& w) {
    std::memcpy(w.ident, in + 0, 5);
    std::memcpy(w.fac, in + 5, 3);
    w.freq = int16_t(le::get_u16(in + 8));
    std::memcpy(w.name, in + 10, 20);
    w.lat = int32_t(le::get_u32(in + 30));
    w.lon = int32_t(le::get_u32(in + 34));
    w.range = le::get_f64(in + 38);
    w.true_course = le::get_f64(in + 46);
    w.distance = le::get_f64(in + 54);
    std::memcpy(w.via, in + 62, 6);
    w.mea = int16_t(le::get_u16(in + 68));
    std::memcpy(w.ref_ident, in + 70, 5);
    std::memcpy(w.ref_fac, in + 75, 3);
    w.ref_var = int8_t(in[78]);
    w.radial = le::get_f32(in + 79);
    w.ref_dist = le::get_f32(in + 83);
    w.ete = le::get_u16(in + 87);
    w.eta = le::get_u16(in + 89);
    w.reserved_91 = le::get_u16(in + 91);
    w.reserved_93 = le::get_u16(in + 93);
    w.groundspeed = le::get_f32(in + 95);
    std::memcpy(w.reserved_99, in + 99, 4);
    w.tas = le::get_f32(in + 103);
    w.fuel = le::get_f32(in + 107);
    w.altitude = le::get_u16(in + 111);
    w.alt_mark = char(in[113]);
    w.tas_mark = char(in[114]);
    // Going through int16_t restores the sign: the stored 0xFFFF becomes -1, no wind, and not
    // 65535.
    w.wind_dir = int16_t(le::get_u16(in + 115));
    w.wind_speed = int16_t(le::get_u16(in + 117));
}

void side_entry_encode(const side_entry& s, uint8_t out[SIDE_ENTRY_SIZE]) {
    le::put_u16(out + 0, uint16_t(s.rec_ptr));
    le::put_f32(out + 2, s.mean_course);
    le::put_f32(out + 6, s.true_heading);
    le::put_f32(out + 10, s.wca);
    le::put_f32(out + 14, s.mag_heading);
    le::put_f32(out + 18, s.total_fuel);
    // The whole byte is copied, including bits other than the two named flags.
    out[22] = s.flags;
}

void side_entry_decode(const uint8_t in[SIDE_ENTRY_SIZE], side_entry& s) {
    s.rec_ptr = int16_t(le::get_u16(in + 0));
    s.mean_course = le::get_f32(in + 2);
    s.true_heading = le::get_f32(in + 6);
    s.wca = le::get_f32(in + 10);
    s.mag_heading = le::get_f32(in + 14);
    s.total_fuel = le::get_f32(in + 18);
    s.flags = in[22];
}

void waypoint_blank(waypoint& w) {
    uint8_t keep[4];
    std::memcpy(keep, w.reserved_99, 4);
    // Zeroes every field, reserved_99 too, which is why those four bytes are set aside first and
    // put back after.
    w = waypoint{};
    std::memcpy(w.reserved_99, keep, 4);
    // Character fields need spaces, since the zeroes from the reset would be NULs in blank-padded
    // text.
    std::memset(w.ident, ' ', 5);
    std::memset(w.fac, ' ', 3);
    std::memset(w.name, ' ', 20);
    // Copies six characters and leaves out the literal's terminating NUL, which has no room in
    // via.
    std::memcpy(w.via, VIA_DIRECT, 6);
    std::memset(w.ref_ident, ' ', 5);
    std::memset(w.ref_fac, ' ', 3);
    w.alt_mark = 'D';
    w.tas_mark = 'D';
    w.wind_dir = default_wind_dir;
    w.wind_speed = default_wind_speed;
}

void side_entry_blank(side_entry& s) {
    s = side_entry{};
    // Zero could pass for a real pointer or a course of due north, so -1 marks these fields as
    // unset; wca, total_fuel and flags stay 0.
    s.rec_ptr = -1;
    s.mean_course = -1.0f;
    s.true_heading = -1.0f;
    s.mag_heading = -1.0f;
}
