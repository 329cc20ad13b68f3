// The canvas's drawing operations (canvas.h) drawn again with cairo: the same picture as
// vector graphics at any size, for the PDF.
//
// `gr_cairo_draw` scales the canvas area `source` uniformly into the rectangle (x, y,
// width, height) of `cr` (its user units), centred, clipped to the rectangle, with the
// area's background painted first in the background colour. Colours are the PC palette
// (or the one given),
// colour 0 the background colour; a thick line is 3 pixels wide, a thin one 1; area fills
// other than solid are drawn as a half-transparent wash of their colour. Texts are set in
// a monospaced font of the 8 x 8 font's size, converted from code page 437 to UTF-8, so
// that a PDF reader finds them as text. The state of `cr` is saved and put back.
#pragma once

#include <cairo.h>

#include "platform/graphics/canvas.h"

struct gr_area {
    int x, y, width, height;  // canvas pixels
};
inline constexpr gr_area GR_WHOLE_CANVAS{0, 0, CANVAS_WIDTH, CANVAS_HEIGHT};

// `palette` gives the 16 colours (another one than the screen's suits paper).
void gr_cairo_draw(const canvas& c, cairo_t* cr, gr_area source, double x, double y, double width,
                   double height, const gr_rgb* palette = gr_palette);
