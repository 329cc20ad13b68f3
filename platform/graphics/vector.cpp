// Replaying the canvas's operations on a cairo context.
#include "platform/graphics/vector.h"

#include <algorithm>
#include <cmath>

#include "platform/cp437.h"

namespace {

// The font size that gives about the 8 x 8 font's capital height and advance.
constexpr double FONT_SIZE = 10.0;

// The palette of the drawing in progress.
struct painter {
    cairo_t* cr;
    const gr_rgb* palette;
};

// Sets the source for the next fill, stroke or text. The mask keeps the index within the palette's
// 16 entries, so 17 picks entry 1.
void colour(const painter& p, uint8_t pc_colour, double alpha = 1.0) {
    const gr_rgb& rgb = p.palette[pc_colour & 15];
    cairo_set_source_rgba(p.cr, rgb.r / 255.0, rgb.g / 255.0, rgb.b / 255.0, alpha);
}

uint8_t shown(const canvas& c, uint8_t colour) {
    return colour ? colour : c.bk_colour;
}

// An empty fill still paints, opaquely in the background colour, and so covers what lies beneath;
// a patterned one lets it show through.
void fill_source(const painter& p, const canvas& c, const gr_fill_settings& f) {
    if (f.pattern == GR_EMPTY_FILL)
        colour(p, c.bk_colour);
    else
        colour(p, shown(c, f.colour), f.pattern == GR_SOLID_FILL ? 1.0 : 0.45);
}

// Appends to the context's current path and leaves stroking or filling to the caller. With the
// half-pixel shift a horizontal line at y = 20, one unit wide, is centred on 20.5 and covers
// exactly the row from 20 to 21.
void path(cairo_t* cr, const std::vector<gr_point>& points, bool closed) {
    // Pixel centres, as the raster draws them.
    for (std::size_t i = 0; i < points.size(); ++i) {
        double px = points[i].x + 0.5, py = points[i].y + 0.5;
        if (i == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    if (closed) cairo_close_path(cr);
}

void draw(const canvas& c, const painter& pt, const gr_op& op) {
    cairo_t* cr = pt.cr;
    cairo_set_line_width(cr, op.thickness == GR_THICK_WIDTH ? 3.0 : 1.0);
    switch (op.kind) {
        case gr_op_kind::lines:
            colour(pt, shown(c, op.colour));
            // A lone point gives a path without a segment, which strokes to nothing, so its pixel
            // is filled as a unit square.
            if (op.points.size() == 1) {
                cairo_rectangle(cr, op.points[0].x, op.points[0].y, 1, 1);
                cairo_fill(cr);
            } else {
                path(cr, op.points, false);
                cairo_stroke(cr);
            }
            break;
        case gr_op_kind::ellipse: {
            if (op.points.empty()) break;
            colour(pt, shown(c, op.colour));
            cairo_new_path(cr);  // no line from where the last text ended
            cairo_save(cr);
            cairo_translate(cr, op.points[0].x + 0.5, op.points[0].y + 0.5);
            // A zero radius would make the matrix singular and put the context into an error state
            // that stops all later drawing. The path outlives cairo_restore, as it is not part of
            // the saved state.
            cairo_scale(cr, std::max(op.rx, 1), std::max(op.ry, 1));
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);  // the line width in pixels, not in radii
            cairo_stroke(cr);
            break;
        }
        case gr_op_kind::polygon:
            if (op.points.size() >= 3) {
                path(cr, op.points, true);
                fill_source(pt, c, op.fill);
                cairo_fill(cr);
            }
            // cairo_fill used up the path, so it is built again; the outline comes last so that
            // the fill does not cover its inner half.
            path(cr, op.points, true);
            colour(pt, shown(c, op.colour));
            cairo_stroke(cr);
            break;
        case gr_op_kind::bar:
            if (op.points.size() < 2) break;
            // Both corners belong to the bar: x from 10 to 12 is 3 wide.
            cairo_rectangle(cr, op.points[0].x, op.points[0].y, op.points[1].x - op.points[0].x + 1,
                            op.points[1].y - op.points[0].y + 1);
            fill_source(pt, c, op.fill);
            cairo_fill(cr);
            break;
        case gr_op_kind::text: {
            if (op.points.empty()) break;
            colour(pt, shown(c, op.colour));
            std::string utf8 = cp437_to_utf8(op.text, true);
            // Cairo places text by its baseline, so the point's y, the top of the text, is moved
            // down.
            cairo_move_to(cr, op.points[0].x, op.points[0].y + 7.5);
            cairo_show_text(cr, utf8.c_str());
            cairo_new_path(cr);
            break;
        }
    }
}

}  // namespace

void gr_cairo_draw(const canvas& c, cairo_t* cr, gr_area source, double x, double y, double width,
                   double height, const gr_rgb* palette) {
    const painter pt{cr, palette};
    // Must precede the divisions below, and cairo_save, which would otherwise stay unmatched.
    if (source.width < 1 || source.height < 1 || width <= 0 || height <= 0) return;
    // The smaller ratio fits both ways: 640 x 480 into 300 x 300 gives 0.46875, a height of 225
    // and margins of 37.5 above and below.
    const double scale = std::min(width / source.width, height / source.height);
    cairo_save(cr);
    cairo_rectangle(cr, x, y, width, height);
    cairo_clip(cr);
    cairo_translate(cr, x + (width - source.width * scale) / 2,
                    y + (height - source.height * scale) / 2);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -source.x, -source.y);
    // This second clip keeps operations outside `source`, and the background, out of the centring
    // margins.
    cairo_rectangle(cr, source.x, source.y, source.width, source.height);
    cairo_clip(cr);
    colour(pt, c.bk_colour);
    cairo_paint(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, FONT_SIZE);
    // Stored order matters: later operations cover earlier ones.
    for (const gr_op& op : c.ops) draw(c, pt, op);
    cairo_restore(cr);
}
