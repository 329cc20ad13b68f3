// The font table itself, generated into font8x8_glyphs.inc.
#include "platform/graphics/font8x8.h"

const uint8_t gr_font8x8[256][GR_FONT_SIZE] = {
#include "platform/graphics/font8x8_glyphs.inc"
};
