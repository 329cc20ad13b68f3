// The 8 x 8 text font of the canvas, one glyph per code-page-437 character: eight rows
// top to bottom, bit 7 the leftmost pixel. It is the VGA 8 x 8 console font (public
// domain, from Debian's console-setup), converted by scripts/font8x8.
#pragma once

#include <cstdint>

inline constexpr int GR_FONT_SIZE = 8;

extern const uint8_t gr_font8x8[256][GR_FONT_SIZE];
