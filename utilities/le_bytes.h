// Little-endian fields of the old record layouts the converters read and write.
#pragma once

#include <bit>
#include <cstdint>

namespace le {

// Values are assembled and split byte by byte, lowest first, so neither the host's byte order nor
// the alignment of p matters. Lengths are not checked: p must cover the full width.
inline uint16_t get16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline uint64_t get64(const uint8_t* p) {
    return static_cast<uint64_t>(get32(p)) | (static_cast<uint64_t>(get32(p + 4)) << 32);
}
// The bits are reinterpreted, not converted: 0x3F800000 gives 1.0, not 1065353216.
inline float get_f32(const uint8_t* p) {
    return std::bit_cast<float>(get32(p));
}
inline double get_f64(const uint8_t* p) {
    return std::bit_cast<double>(get64(p));
}
inline void put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace le
