// The chart's picture: a 640 x 480 canvas of 16 colours and the drawing operations of
// the PC graphics library the chart was drawn with (line, circle, filled polygon, bar
// with fill settings, text in an 8 x 8 font, colours, aspect ratio).
//
// A pixel holds a colour number 0-15 of the PC palette (`gr_palette`), except that
// colour 0 shows as the background colour (`gr_set_bk_colour`), as on the PC adapters.
// Co-ordinates are pixels, x from 0 at the left, y from 0 at the top; whatever falls
// outside the canvas is clipped, so no drawing call can fail. A canvas starts cleared
// (every pixel 0), drawing in colour 15, solid fill in colour 15, thin lines, aspect
// ratio 10000 : 10000 (square pixels, as on the 640 x 480 VGA mode).
//
// Every drawing call is also kept, in order, as a vector operation (`canvas::ops`), so
// that the picture can be drawn again at any size and resolution (the PDF, vector.h) and
// its texts laid over a coarser picture (halfblock.h). `gr_clear` forgets them.
//
// Output: the PNG writer (png.h), the sixel and half-block encoders (sixel.h,
// halfblock.h) and the terminal hand-over (show.h) read the canvas through
// `gr_display_colour`, or whole through `gr_display_pixels` and `gr_palette_bytes`.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int CANVAS_WIDTH = 640;
inline constexpr int CANVAS_HEIGHT = 480;
inline constexpr int CANVAS_COLOURS = 16;

// Fill patterns, numbered as the PC graphics library numbers them.
inline constexpr uint8_t GR_EMPTY_FILL = 0;  // the background colour
inline constexpr uint8_t GR_SOLID_FILL = 1;
inline constexpr uint8_t GR_LINE_FILL = 2;
inline constexpr uint8_t GR_LTSLASH_FILL = 3;
inline constexpr uint8_t GR_SLASH_FILL = 4;
inline constexpr uint8_t GR_BKSLASH_FILL = 5;
inline constexpr uint8_t GR_LTBKSLASH_FILL = 6;
inline constexpr uint8_t GR_HATCH_FILL = 7;
inline constexpr uint8_t GR_XHATCH_FILL = 8;
inline constexpr uint8_t GR_INTERLEAVE_FILL = 9;
inline constexpr uint8_t GR_WIDE_DOT_FILL = 10;
inline constexpr uint8_t GR_CLOSE_DOT_FILL = 11;
inline constexpr uint8_t GR_FILL_PATTERNS = 12;

// Line widths: 1 pixel or 3.
inline constexpr int GR_NORM_WIDTH = 1;
inline constexpr int GR_THICK_WIDTH = 3;

struct gr_fill_settings {
    uint8_t pattern;  // GR_*_FILL; an unknown one fills solid
    uint8_t colour;
};

struct gr_point {
    int x, y;
};

// One drawing call as it was made, with the settings in force.
enum class gr_op_kind : uint8_t {
    lines,    // `points` joined in order (a single point is a dot)
    ellipse,  // centre points[0], radii rx, ry
    polygon,  // filled with `fill`, outlined in `colour`
    bar,      // corners points[0] and points[1], filled with `fill`, no outline
    text,     // `text` (code page 437), top-left corner points[0]
};
struct gr_op {
    gr_op_kind kind;
    uint8_t colour;
    gr_fill_settings fill;
    int thickness;
    std::vector<gr_point> points;
    int rx = 0, ry = 0;
    std::string text;
};

struct canvas {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(CANVAS_WIDTH * CANVAS_HEIGHT, 0);
    uint8_t colour = 15;    // lines, circles, outlines, text
    uint8_t bk_colour = 0;  // what colour 0 shows as
    gr_fill_settings fill{GR_SOLID_FILL, 15};
    int thickness = GR_NORM_WIDTH;
    int xasp = 10000, yasp = 10000;
    std::vector<gr_op> ops;  // every drawing call since the last gr_clear
};

// The 16 PC colours as red, green, blue bytes.
struct gr_rgb {
    uint8_t r, g, b;
};
extern const gr_rgb gr_palette[CANVAS_COLOURS];

inline int gr_max_x(const canvas&) {
    return CANVAS_WIDTH - 1;
}
inline int gr_max_y(const canvas&) {
    return CANVAS_HEIGHT - 1;
}

// Every pixel back to colour 0 and no operations kept (the drawing settings stay).
void gr_clear(canvas& c);
// Colours are taken modulo 16.
void gr_set_colour(canvas& c, int colour);
void gr_set_bk_colour(canvas& c, int colour);
void gr_set_fill(canvas& c, int pattern, int colour);
gr_fill_settings gr_get_fill(const canvas& c);
// GR_NORM_WIDTH or GR_THICK_WIDTH (anything else is taken as normal).
void gr_set_thickness(canvas& c, int width);
// Circles are drawn with a vertical radius of r * xasp / yasp so that they look round
// on a screen whose pixels are not square. Values below 1 are taken as 1.
void gr_set_aspect(canvas& c, int xasp, int yasp);
void gr_get_aspect(const canvas& c, int& xasp, int& yasp);

// The colour number of a pixel (0 outside the canvas).
uint8_t gr_get_pixel(const canvas& c, int x, int y);
// The colour a pixel shows: its number, with 0 replaced by the background colour.
uint8_t gr_display_colour(const canvas& c, int x, int y);
// Every pixel's display colour, row by row: the indexed image the file and terminal
// encoders take.
std::vector<uint8_t> gr_display_pixels(const canvas& c);
// The palette as red, green, blue bytes, colour 0 first: their colour map.
std::array<uint8_t, CANVAS_COLOURS * 3> gr_palette_bytes();

// A straight line from (x1, y1) to (x2, y2), both ends included, in the drawing colour
// and line width; a thick line is widened across its shorter axis.
void gr_line(canvas& c, int x1, int y1, int x2, int y2);
// Lines through the points in order.
void gr_polyline(canvas& c, std::span<const gr_point> points);
// A circle of radius r around (x, y) in the drawing colour (see gr_set_aspect).
void gr_circle(canvas& c, int x, int y, int r);
// The polygon through the points filled with the fill settings, then outlined in the
// drawing colour. Fewer than three points draw only the outline.
void gr_fill_poly(canvas& c, std::span<const gr_point> points);
// The rectangle between the two corners (included, in any order) filled with the fill
// settings, without an outline.
void gr_bar(canvas& c, int left, int top, int right, int bottom);
// The width in pixels of a text: 8 a character.
inline int gr_text_width(std::string_view text) {
    return int(text.size()) * 8;
}
// Code-page-437 text in the 8 x 8 font, its top-left corner at (x, y), 8 pixels a
// character, set pixels in the drawing colour and the rest left as they are.
void gr_text(canvas& c, int x, int y, std::string_view text);
