// Little-endian byte helpers for the record codecs.
//
// Every on-disk layout of the suite stores its multi-byte fields least significant byte
// first, whatever the machine. The codecs read and write those fields only through these
// helpers, over a byte buffer the caller has sized; nothing here checks bounds. Signed
// values are stored as their two's-complement bit pattern, floats as their IEEE-754 bits.
#pragma once

#include <bit>
#include <cstdint>

namespace le {

inline uint16_t get_u16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline void put_u16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

inline uint32_t get_u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void put_u32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

inline uint64_t get_u64(const uint8_t* p) {
    return static_cast<uint64_t>(get_u32(p)) | (static_cast<uint64_t>(get_u32(p + 4)) << 32);
}
inline void put_u64(uint8_t* p, uint64_t v) {
    put_u32(p, static_cast<uint32_t>(v));
    put_u32(p + 4, static_cast<uint32_t>(v >> 32));
}

inline int16_t get_i16(const uint8_t* p) {
    return static_cast<int16_t>(get_u16(p));
}
inline void put_i16(uint8_t* p, int16_t v) {
    put_u16(p, static_cast<uint16_t>(v));
}

inline int32_t get_i32(const uint8_t* p) {
    return static_cast<int32_t>(get_u32(p));
}
inline void put_i32(uint8_t* p, int32_t v) {
    put_u32(p, static_cast<uint32_t>(v));
}

inline float get_f32(const uint8_t* p) {
    return std::bit_cast<float>(get_u32(p));
}
inline void put_f32(uint8_t* p, float v) {
    put_u32(p, std::bit_cast<uint32_t>(v));
}

inline double get_f64(const uint8_t* p) {
    return std::bit_cast<double>(get_u64(p));
}
inline void put_f64(uint8_t* p, double v) {
    put_u64(p, std::bit_cast<uint64_t>(v));
}

}  // namespace le
