// Record text on the console.
//
// Character fields are code page 437, the character set of the PC screen; the console
// of this system is UTF-8. Bytes below 128 are the same in both and pass unchanged
// (line ends included); the others become the UTF-8 of their CP437 glyph.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/terminal.h"

inline std::string console_text(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size());
    for (const char ch : cp437) {
        const auto byte = static_cast<uint8_t>(ch);
        if (byte < 0x80) {
            out.push_back(ch);
            continue;
        }
        const char32_t c = cp437_to_unicode(byte);  // all of them below U+10000
        if (c < 0x800) {
            out.push_back(static_cast<char>(0xc0 | (c >> 6)));
        } else {
            out.push_back(static_cast<char>(0xe0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
        }
        out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    }
    return out;
}
