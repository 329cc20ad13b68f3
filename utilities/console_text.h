// Record text on the console.
//
// Character fields are code page 437, the character set of the PC screen; the console
// of this system is UTF-8. Bytes below 128 are the same in both and pass unchanged
// (line ends included); the others become the UTF-8 of their CP437 glyph.
#pragma once

#include <string>
#include <string_view>

#include "platform/cp437.h"

inline std::string console_text(std::string_view cp437) {
    return cp437_to_utf8(cp437);
}
