// Drawing on the canvas: every operation reduces to clipped pixels, so none can fail.
#include "platform/graphics/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/graphics/font8x8.h"

// Turns drawing calls into writes to an indexed pixel buffer and, alongside, into a replayable
// list of operations. A drawing call stores its shape and the current settings through record,
// then rasterises: outlines go through line_pixels or ellipse, areas through fill_span, and both
// end in plot, where the clipping happens. Settings live in the canvas and are read at the moment
// of drawing, so they must be set before the call they should affect. The background colour is the
// exception: it is applied when pixels are read for display, so changing it also changes what is
// already drawn.
const gr_rgb gr_palette[CANVAS_COLOURS] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

namespace {

// The 8 x 8 bit patterns of the fill styles, top row first, bit 7 leftmost.
constexpr uint8_t fill_patterns[GR_FILL_PATTERNS][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // empty
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // solid
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // light slashes
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},  // slashes
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},  // backslashes
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},  // light backslashes
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // cross hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // interleave
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // wide dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // close dots
};

bool inside(int x, int y) {
    return x >= 0 && x < CANVAS_WIDTH && y >= 0 && y < CANVAS_HEIGHT;
}

// The bounds test comes before the index is formed, so callers may pass negative or oversized
// co-ordinates.
void plot(canvas& c, int x, int y, uint8_t colour) {
    if (inside(x, y)) c.pixels[size_t(y) * CANVAS_WIDTH + size_t(x)] = colour;
}

// One pixel of an area fill: the fill colour where the pattern has a bit, else 0.
void plot_fill(canvas& c, int x, int y) {
    // gr_set_fill stores the pattern unchecked; this test keeps the table index in range.
    uint8_t pattern = c.fill.pattern < GR_FILL_PATTERNS ? c.fill.pattern : GR_SOLID_FILL;
    // The pattern is anchored to the canvas, not to the shape, so neighbouring areas join without
    // a seam. With light slashes, pixel (14, 9) uses row 1 (0x02) and mask 0x80 >> 6 = 0x02, so it
    // is set.
    bool set = fill_patterns[pattern][y & 7] & (0x80 >> (x & 7));
    // Gaps in the pattern are written as 0, so a fill covers whatever was drawn beneath it.
    plot(c, x, y, set ? c.fill.colour : 0);
}

// Both ends are included. A span wholly off the canvas ends up with x1 > x2 after clamping and
// draws nothing.
void fill_span(canvas& c, int y, int x1, int x2) {
    if (y < 0 || y >= CANVAS_HEIGHT) return;
    x1 = std::max(x1, 0);
    x2 = std::min(x2, CANVAS_WIDTH - 1);
    for (int x = x1; x <= x2; ++x) plot_fill(c, x, y);
}

void thin_line(canvas& c, int x1, int y1, int x2, int y2) {
    // One direction for every line, so that a line and its reverse set the same pixels.
    if (x1 > x2 || (x1 == x2 && y1 > y2)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        plot(c, x1, y1, c.colour);
        if (x1 == x2 && y1 == y2) break;
        // Both tests must use the error from before either step; when both hold, the step is
        // diagonal. From (0, 0) to (4, 2) this gives (0, 0), (1, 1), (2, 1), (3, 2), (4, 2).
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

// With dx or dy 0 some mirrored points coincide; storing the same colour twice does no harm.
void plot4(canvas& c, int cx, int cy, int dx, int dy) {
    plot(c, cx + dx, cy + dy, c.colour);
    plot(c, cx - dx, cy + dy, c.colour);
    plot(c, cx + dx, cy - dy, c.colour);
    plot(c, cx - dx, cy - dy, c.colour);
}

// Midpoint ellipse of radii rx and ry (a circle when they are equal).
void ellipse(canvas& c, int cx, int cy, int rx, int ry) {
    // A small aspect ratio can round ry down to 0, which leaves a horizontal line, or a dot when
    // rx is 0 too.
    if (rx <= 0 || ry <= 0) {
        thin_line(c, cx - rx, cy - ry, cx + rx, cy + ry);
        return;
    }
    // Walks one eighth of the circle and mirrors it by swapping x and y. Radius 3 visits (3, 0),
    // (3, 1) and (2, 2), then stops as x falls below y.
    if (rx == ry) {
        int x = rx, y = 0, err = 1 - rx;
        while (x >= y) {
            plot4(c, cx, cy, x, y);
            plot4(c, cx, cy, y, x);
            ++y;
            if (err < 0) {
                err += 2 * y + 1;
            } else {
                --x;
                err += 2 * (y - x) + 1;
            }
        }
        return;
    }
    const long long a2 = 1LL * rx * rx, b2 = 1LL * ry * ry;
    long long x = 0, y = ry;
    // The midpoint lies half a pixel off in y, so its square has quarters; the factor 4 keeps the
    // arithmetic in whole numbers.
    long long d1 = 4 * b2 - 4 * a2 * ry + a2;  // 4 x the decision value of region 1
    // x advances on every pass while the curve is flatter than 45 degrees. Radii 4 and 2 give (0,
    // 2), (1, 2), (2, 2) and (3, 1) here, leaving (4, 0) to the second loop.
    while (b2 * x <= a2 * y) {
        plot4(c, cx, cy, int(x), int(y));
        if (d1 < 0) {
            d1 += 4 * b2 * (2 * x + 3);
        } else {
            d1 += 4 * b2 * (2 * x + 3) + 4 * a2 * (-2 * y + 2);
            --y;
        }
        ++x;
    }
    // The steep part steps y instead, so the decision value is computed afresh from the point
    // where the first loop stopped, which is not yet plotted.
    long long d2 = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
    while (y >= 0) {
        plot4(c, cx, cy, int(x), int(y));
        if (d2 > 0) {
            d2 += 4 * a2 * (-2 * y + 3);
        } else {
            d2 += 4 * b2 * (2 * x + 2) + 4 * a2 * (-2 * y + 3);
            ++x;
        }
        --y;
    }
}

void line_pixels(canvas& c, int x1, int y1, int x2, int y2) {
    thin_line(c, x1, y1, x2, y2);
    if (c.thickness != GR_THICK_WIDTH) return;
    // A line from (0, 0) to (10, 3) is flat and gets copies one row above and below. A single
    // point counts as flat too, so a thick dot is three pixels high and one wide.
    bool flat = std::abs(x2 - x1) >= std::abs(y2 - y1);
    for (int d : {-1, 1}) {
        if (flat)
            thin_line(c, x1, y1 + d, x2, y2 + d);
        else
            thin_line(c, x1 + d, y1, x2 + d, y2);
    }
}

// Copies the settings and the text, so later changes do not alter a kept operation. The aspect
// ratio is not kept; ry already includes it.
void record(canvas& c, gr_op_kind kind, std::vector<gr_point> points, int rx = 0, int ry = 0,
            std::string_view text = {}) {
    c.ops.push_back(
        {kind, c.colour, c.fill, c.thickness, std::move(points), rx, ry, std::string(text)});
}

}  // namespace

void gr_clear(canvas& c) {
    // The buffer is overwritten, not resized, because plot relies on its full size.
    std::fill(c.pixels.begin(), c.pixels.end(), uint8_t(0));
    c.ops.clear();
}

void gr_set_colour(canvas& c, int colour) {
    c.colour = uint8_t(colour & 15);
}

void gr_set_bk_colour(canvas& c, int colour) {
    c.bk_colour = uint8_t(colour & 15);
}

void gr_set_fill(canvas& c, int pattern, int colour) {
    c.fill.pattern = uint8_t(pattern);
    c.fill.colour = uint8_t(colour & 15);
}

gr_fill_settings gr_get_fill(const canvas& c) {
    return c.fill;
}

void gr_set_thickness(canvas& c, int width) {
    c.thickness = width == GR_THICK_WIDTH ? GR_THICK_WIDTH : GR_NORM_WIDTH;
}

void gr_set_aspect(canvas& c, int xasp, int yasp) {
    // yasp is a divisor in gr_circle, so it must not become 0.
    c.xasp = std::max(xasp, 1);
    c.yasp = std::max(yasp, 1);
}

void gr_get_aspect(const canvas& c, int& xasp, int& yasp) {
    xasp = c.xasp;
    yasp = c.yasp;
}

uint8_t gr_get_pixel(const canvas& c, int x, int y) {
    return inside(x, y) ? c.pixels[size_t(y) * CANVAS_WIDTH + size_t(x)] : 0;
}

uint8_t gr_display_colour(const canvas& c, int x, int y) {
    uint8_t p = gr_get_pixel(c, x, y);
    return p ? p : c.bk_colour;
}

std::vector<uint8_t> gr_display_pixels(const canvas& c) {
    std::vector<uint8_t> out(c.pixels.size());
    std::transform(c.pixels.begin(), c.pixels.end(), out.begin(),
                   [bk = c.bk_colour](uint8_t p) { return p ? p : bk; });
    return out;
}

std::array<uint8_t, CANVAS_COLOURS * 3> gr_palette_bytes() {
    std::array<uint8_t, CANVAS_COLOURS * 3> out{};
    for (size_t i = 0; i < CANVAS_COLOURS; ++i) {
        out[3 * i] = gr_palette[i].r;
        out[3 * i + 1] = gr_palette[i].g;
        out[3 * i + 2] = gr_palette[i].b;
    }
    return out;
}

void gr_line(canvas& c, int x1, int y1, int x2, int y2) {
    record(c, gr_op_kind::lines, {{x1, y1}, {x2, y2}});
    line_pixels(c, x1, y1, x2, y2);
}

void gr_polyline(canvas& c, std::span<const gr_point> points) {
    if (points.empty()) return;
    record(c, gr_op_kind::lines, {points.begin(), points.end()});
    for (size_t i = 1; i < points.size(); ++i)
        line_pixels(c, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
    // A single point gives the loop no segment, so it is drawn as a line to itself.
    if (points.size() == 1) line_pixels(c, points[0].x, points[0].y, points[0].x, points[0].y);
}

void gr_circle(canvas& c, int x, int y, int r) {
    if (r < 0) r = -r;
    // In 64 bits: the aspect factors may be large, the product must not wrap.
    int ry = int(static_cast<long long>(r) * c.xasp / c.yasp);
    record(c, gr_op_kind::ellipse, {{x, y}}, r, ry);
    ellipse(c, x, y, r, ry);
    // Each extra ring scales its own radius: at aspect 5000 : 10000, r = 10 gives vertical radii
    // 5, 5 and 4 for r, r + 1 and r - 1. Only the middle ring is recorded, with the thickness.
    if (c.thickness == GR_THICK_WIDTH) {
        ellipse(c, x, y, r + 1, int(static_cast<long long>(r + 1) * c.xasp / c.yasp));
        if (r > 0) ellipse(c, x, y, r - 1, int(static_cast<long long>(r - 1) * c.xasp / c.yasp));
    }
}

void gr_fill_poly(canvas& c, std::span<const gr_point> points) {
    const size_t n = points.size();
    if (n == 0) return;
    record(c, gr_op_kind::polygon, {points.begin(), points.end()});
    if (n >= 3) {
        int top = points[0].y, bottom = points[0].y;
        for (const auto& p : points) {
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        // Limits the loop to visible rows; a polygon wholly above or below the canvas gets none.
        top = std::max(top, 0);
        bottom = std::min(bottom, CANVAS_HEIGHT - 1);
        std::vector<int> xs;
        for (int y = top; y <= bottom; ++y) {
            // Crossings of the row with each edge, the lower end of an edge included and
            // its upper end not, so that a vertex is counted once.
            xs.clear();
            for (size_t i = 0; i < n; ++i) {
                gr_point a = points[i], b = points[(i + 1) % n];
                if (a.y == b.y) continue;
                if (a.y > b.y) std::swap(a, b);
                if (y < a.y || y >= b.y) continue;
                // For the triangle (0, 0), (10, 0), (0, 10), row 4 crosses the slanted edge at 10
                // + 4 * -10 / 10 = 6 and the left edge at 0, so pixels 0 to 6 are filled.
                xs.push_back(int(std::lround(a.x + double(y - a.y) * (b.x - a.x) / (b.y - a.y))));
            }
            std::sort(xs.begin(), xs.end());
            // Sorted crossings pair up as entry and exit, so a region that the outline encloses
            // twice, such as the centre of a five-pointed star, stays unfilled.
            for (size_t i = 0; i + 1 < xs.size(); i += 2) fill_span(c, y, xs[i], xs[i + 1]);
        }
    }
    // The outline must follow the fill, whose spans include the edge pixels. It also covers the
    // polygon's lowest row, where no edge counts as crossed.
    for (size_t i = 0; i < n; ++i) {
        const gr_point& a = points[i];
        const gr_point& b = points[(i + 1) % n];
        line_pixels(c, a.x, a.y, b.x, b.y);
    }
}

void gr_bar(canvas& c, int left, int top, int right, int bottom) {
    // Ordering the corners before recording makes the kept points top-left and bottom-right.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    record(c, gr_op_kind::bar, {{left, top}, {right, bottom}});
    for (int y = std::max(top, 0); y <= std::min(bottom, CANVAS_HEIGHT - 1); ++y)
        fill_span(c, y, left, right);
}

void gr_text(canvas& c, int x, int y, std::string_view text) {
    if (text.empty()) return;
    // Must precede the loop, which moves x along.
    record(c, gr_op_kind::text, {{x, y}}, 0, 0, text);
    // Read as unsigned so that characters from 128 up do not become negative table indexes.
    for (unsigned char ch : text) {
        const uint8_t* glyph = gr_font8x8[ch];
        for (int row = 0; row < GR_FONT_SIZE; ++row)
            for (int col = 0; col < GR_FONT_SIZE; ++col)
                if (glyph[row] & (0x80 >> col)) plot(c, x + col, y + row, c.colour);
        x += GR_FONT_SIZE;
    }
}
