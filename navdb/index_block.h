// The byte layouts of an index file, and the one place that reads and writes them.
//
// Header, 1030 bytes at offset 0:
//   OFFSET  SIZE  FIELD
//        0  1024  root       the root block, layout of an index block
//     1024     4  free head  int32 position of the first free block; -1 = none
//     1028     2  levels     int16 levels of the tree; 1 when the root is the only block
//
// Index block, 1024 bytes at any position of 1030 or more:
//   OFFSET  SIZE  FIELD
//        0     4  position   int32 the block's own position; in a free block the next free
//                            block (-1 ends the list); not used in the root
//        4     2  used       int16 bytes in use in the entry area
//        6     4  p0         int32 child with the keys below the first entry's; -1 in a
//                            leaf; -2 in a free block
//       10  1014  entries    packed back to back; the rest of the area is left as it was
//
// Index entry, 9 + key length bytes, no alignment, addressed by its offset in the area:
//   OFFSET  SIZE  FIELD
//        0     4  child      int32 child with the keys between this entry's and the next's
//        4     4  recno      int32 record number
//        8   n+1  key        n characters (at most 99) and a NUL
//
// All numbers are little-endian. The accessors take an image that ixb_valid accepted, so
// that every entry they walk ends inside the area.
#pragma once

#include <cstdint>
#include <cstring>

#include "navdb/index.h"
#include "platform/le_bytes.h"

inline constexpr int IX_AREA_SIZE = 1014;
inline constexpr int IX_AREA_AT = 10;
inline constexpr int IX_UNDERFLOW = 507;
inline constexpr int IX_ENTRY_FIXED = 9;  // child, recno and the key's NUL
inline constexpr int IX_HEADER_FREE_AT = 1024;
inline constexpr int IX_HEADER_LEVELS_AT = 1028;
static_assert(IX_AREA_AT + IX_AREA_SIZE == IX_BLOCK_SIZE);
static_assert(IX_HEADER_LEVELS_AT + 2 == IX_HEADER_SIZE);
static_assert(IX_UNDERFLOW * 2 == IX_AREA_SIZE);

// Block fields.
inline int32_t ixb_position(const uint8_t* b) {
    return le::get_i32(b);
}
inline void ixb_set_position(uint8_t* b, int32_t v) {
    le::put_i32(b, v);
}
inline int ixb_used(const uint8_t* b) {
    return le::get_i16(b + 4);
}
inline void ixb_set_used(uint8_t* b, int v) {
    le::put_i16(b + 4, static_cast<int16_t>(v));
}
inline int32_t ixb_p0(const uint8_t* b) {
    return le::get_i32(b + 6);
}
inline void ixb_set_p0(uint8_t* b, int32_t v) {
    le::put_i32(b + 6, v);
}
inline uint8_t* ixb_area(uint8_t* b) {
    return b + IX_AREA_AT;
}
inline const uint8_t* ixb_area(const uint8_t* b) {
    return b + IX_AREA_AT;
}

// Entry fields, by offset in the entry area.
inline int32_t ixb_child(const uint8_t* b, int off) {
    return le::get_i32(ixb_area(b) + off);
}
inline void ixb_set_child(uint8_t* b, int off, int32_t v) {
    le::put_i32(ixb_area(b) + off, v);
}
inline int32_t ixb_recno(const uint8_t* b, int off) {
    return le::get_i32(ixb_area(b) + off + 4);
}
inline const char* ixb_key(const uint8_t* b, int off) {
    return reinterpret_cast<const char*>(ixb_area(b) + off + 8);
}
inline int ixb_entry_size(const uint8_t* b, int off) {
    return IX_ENTRY_FIXED + static_cast<int>(std::strlen(ixb_key(b, off)));
}

// Whether a block image read from a file can be walked: `used` within the area, and
// every entry, its key's NUL included, ending inside `used` with at most 99 characters.
inline bool ixb_valid(const uint8_t* b) {
    int used = ixb_used(b);
    if (used < 0 || used > IX_AREA_SIZE) return false;
    const uint8_t* area = ixb_area(b);
    for (int off = 0; off < used;) {
        if (off + IX_ENTRY_FIXED > used) return false;
        const void* nul = std::memchr(area + off + 8, 0, static_cast<size_t>(used - off - 8));
        if (nul == nullptr) return false;
        int n = static_cast<int>(static_cast<const uint8_t*>(nul) - (area + off + 8));
        if (n > IX_MAX_KEY) return false;
        off += IX_ENTRY_FIXED + n;
    }
    return true;
}

// The header image of a descriptor, as the 1030 bytes of the file.
inline void ixb_encode_header(const ix_desc& d, uint8_t* out) {
    std::memcpy(out, d.root, IX_BLOCK_SIZE);
    le::put_i32(out + IX_HEADER_FREE_AT, d.free_head);
    le::put_i16(out + IX_HEADER_LEVELS_AT, d.levels);
}
inline void ixb_decode_header(const uint8_t* in, ix_desc& d) {
    std::memcpy(d.root, in, IX_BLOCK_SIZE);
    d.free_head = le::get_i32(in + IX_HEADER_FREE_AT);
    d.levels = le::get_i16(in + IX_HEADER_LEVELS_AT);
}
