// Drawing the chart's grid, scale and legend.
#include "planner/output/chart_frame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "navdb/record.h"
#include "planner/screen/window.h"

namespace {

constexpr int32_t UNITS_PER_MINUTE = COORD_PER_DEGREE / 60;
constexpr int MAP_WIDTH = CANVAS_WIDTH - 15;  // the chart mapping's width
constexpr int MAP_HEIGHT = CANVAS_HEIGHT;

bool mono() {
    return mono_display != 0;
}

// The internal coordinate at a pixel column or row.
int32_t lon_at_x(const chart_map& m, int x) {
    // West is positive, so longitude falls as x grows. The product is formed in 64 bits because
    // pixels times units a pixel may exceed 32.
    return int32_t(int64_t(m.x0) - int64_t(x) * m.xs);
}
int32_t lat_at_y(const chart_map& m, int y) {
    return int32_t(int64_t(m.y0) - int64_t(y) * m.ys);
}

// The multiples of `step` (internal units) between two values, in order.
std::vector<int64_t> multiples(int64_t lo, int64_t hi, int64_t step) {
    std::vector<int64_t> out;
    if (step <= 0 || hi < lo) return out;
    // Rounds lo up to a multiple of step. Integer division cuts toward zero, so a negative lo
    // needs its own branch: with step 30, lo 65 gives 94 / 30 * 30 = 90 and lo -65 gives -(65 / 30
    // * 30) = -60.
    int64_t first = lo >= 0 ? (lo + step - 1) / step * step : -((-lo) / step * step);
    for (int64_t v = first; v <= hi && out.size() < 64; v += step) out.push_back(v);
    return out;
}

int64_t grid_step_units(const chart_map& m) {
    // Minutes of latitude over the full height. The meridians use the same step, and both the
    // lines and their labels take it from here, so the two stay together.
    double span = double(m.ys) * MAP_HEIGHT / UNITS_PER_MINUTE;
    return int64_t(chart_grid_step(span)) * UNITS_PER_MINUTE;
}

// An opaque box in the background colour with a thin frame.
void panel(canvas& c, const gr_box& b) {
    const gr_fill_settings saved = gr_get_fill(c);
    gr_set_fill(c, GR_EMPTY_FILL, 0);
    gr_bar(c, b.x0, b.y0, b.x1 - 1, b.y1 - 1);
    chart_colour(c, CHART_GRID_LABEL);
    const gr_point frame[] = {
        {b.x0, b.y0}, {b.x1 - 1, b.y0}, {b.x1 - 1, b.y1 - 1}, {b.x0, b.y1 - 1}, {b.x0, b.y0}};
    gr_polyline(c, frame);
    gr_set_fill(c, saved.pattern, saved.colour);
}

// The four corner boxes of w x h pixels, 4 pixels in from the map's edges, starting at
// the bottom left, then bottom right, top right, top left.
std::array<gr_box, 4> corners(int w, int h) {
    return {gr_box{4, MAP_HEIGHT - 4 - h, 4 + w, MAP_HEIGHT - 4},
            gr_box{MAP_WIDTH - 4 - w, MAP_HEIGHT - 4 - h, MAP_WIDTH - 4, MAP_HEIGHT - 4},
            gr_box{MAP_WIDTH - 4 - w, 4, MAP_WIDTH - 4, 4 + h}, gr_box{4, 4, 4 + w, 4 + h}};
}

// The corner box among `boxes` over the fewest points, not overlapping `not_this`.
gr_box emptiest(const std::array<gr_box, 4>& boxes, std::span<const gr_point> points,
                const gr_box* not_this) {
    gr_box best = boxes[0];
    // -1 means no candidate yet, so the first box not skipped is taken whatever its count. Only a
    // strictly lower count replaces it: on a tie the earlier corner wins, bottom left first.
    int fewest = -1;
    for (const gr_box& b : boxes) {
        if (not_this && gr_boxes_overlap(b, *not_this)) continue;
        int n = 0;
        // A point counts with 10 pixels on each side, so that its symbol, not just its centre,
        // weighs against the box.
        for (const gr_point& p : points)
            if (gr_boxes_overlap(b, {p.x - 10, p.y - 10, p.x + 10, p.y + 10})) ++n;
        if (fewest < 0 || n < fewest) {
            fewest = n;
            best = b;
        }
    }
    return best;
}

constexpr int LEGEND_ROW = 12;
constexpr int LEGEND_WIDTH = 124;

// y is the centre line of the current row; row() writes the name 4 pixels higher, to centre the
// 8-pixel text, then steps down. The rows drawn must match the count, 5 or 6 with the NDB, from
// which chart_scale_and_legend sizes the box.
void legend(canvas& c, const gr_box& b, bool with_ndb) {
    panel(c, b);
    int y = b.y0 + 10;
    const int sx = b.x0 + 14, tx = b.x0 + 28;
    auto row = [&](const char* name, int colour) {
        chart_colour(c, colour);
        gr_text(c, tx, y - 4, name);
        y += LEGEND_ROW;
    };
    chart_airport(c, sx, y);
    row("Airport", CHART_FRAME_TEXT);
    chart_colour(c, CHART_SYMBOL);
    chart_fix(c, sx, y);
    row("Route fix", CHART_FRAME_TEXT);
    chart_navaid(c, sx, y);
    row("VOR, navaid", CHART_FRAME_TEXT);
    if (with_ndb) {
        chart_ndb(c, sx, y);
        row("NDB", CHART_FRAME_TEXT);
    }
    chart_colour(c, CHART_ROUTE);
    gr_line(c, sx - 8, y, sx + 8, y);
    row("Route", CHART_FRAME_TEXT);
    chart_colour(c, CHART_LABEL_TWEB);
    gr_text(c, sx - 8, y - 4, "ID");
    row("TWEB navaid", CHART_FRAME_TEXT);
}

void scale_bar(canvas& c, const gr_box& b, int nm, double px_x, double px_y) {
    panel(c, b);
    // Rounded as in chart_scale_and_legend, which adds 8 pixels on each side, so the arms end
    // inside the panel.
    const int len_x = int(std::lround(nm * px_x)), len_y = int(std::lround(nm * px_y));
    const int left = b.x0 + 8, base = b.y1 - 8;
    chart_colour(c, CHART_FRAME_TEXT);
    gr_line(c, left, base, left + len_x, base);
    gr_line(c, left, base, left, base - len_y);
    for (int k = 0; k <= 2; ++k) {
        int x = left + int(std::lround(len_x * k / 2.0));
        gr_line(c, x, base, x, base - 3);
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d nm", nm);
    gr_text(c, left + 6, base - 12, text);
}

}  // namespace

int chart_scale_nm(double px_per_nm) {
    static const int steps[] = {1, 2, 5, 10, 20, 25, 50, 100, 200, 500};
    // The steps ascend, so the last one that fits in a sixth of the width, about 104 pixels, is
    // kept. At 3 pixels a mile, 25 nm takes 75 and 50 nm would take 150, so 25 is chosen. If not
    // even 1 nm fits, 1 stays.
    const double want = MAP_WIDTH / 6.0;
    int best = steps[0];
    for (int s : steps)
        if (s * px_per_nm <= want) best = s;
    return best;
}

int chart_grid_step(double span_minutes) {
    static const int steps[] = {1, 2, 5, 10, 15, 20, 30, 60, 120, 300, 600, 1200, 2400};
    // Takes the finest step that leaves at most 6 intervals: a span of 200 minutes fails at 30
    // (6.7) and takes 60 (3.3).
    for (int s : steps)
        if (span_minutes / s <= 6.0) return s;
    return steps[std::size(steps) - 1];
}

std::string chart_grid_text(int32_t units, bool latitude) {
    // The sign is dropped first, so both hemispheres round alike. Rounding comes before the split,
    // so 59.6 minutes carries into the next degree and never prints as 60.
    const int64_t total = (std::llabs(int64_t(units)) + UNITS_PER_MINUTE / 2) / UNITS_PER_MINUTE;
    const char hemisphere = latitude ? (units < 0 ? 'S' : 'N') : (units < 0 ? 'E' : 'W');
    char text[24];
    if (total % 60 == 0)
        std::snprintf(text, sizeof text, "%d\xF8%c", int(total / 60), hemisphere);
    else
        std::snprintf(text, sizeof text, "%d\xF8%02d'%c", int(total / 60), int(total % 60),
                      hemisphere);
    return text;
}

void chart_grid_lines(canvas& c, const chart_map& m) {
    const int64_t step = grid_step_units(m);
    // Latitude falls down the canvas and west-positive longitude falls to the right, so bottom and
    // right are the low ends for multiples, which returns nothing for a reversed range.
    const int32_t top = lat_at_y(m, 0), bottom = lat_at_y(m, MAP_HEIGHT - 1);
    const int32_t left = lon_at_x(m, 0), right = lon_at_x(m, MAP_WIDTH - 1);
    chart_colour(c, CHART_GRID);
    for (int64_t lat : multiples(bottom, top, step)) {
        int y = chart_point(m, int32_t(lat), left).y;
        if (mono()) {
            gr_line(c, 0, y, 6, y);
            gr_line(c, MAP_WIDTH - 7, y, MAP_WIDTH - 1, y);
        } else {
            gr_line(c, 0, y, MAP_WIDTH - 1, y);
        }
    }
    for (int64_t lon : multiples(right, left, step)) {
        int x = chart_point(m, top, int32_t(lon)).x;
        if (mono()) {
            gr_line(c, x, 0, x, 6);
            gr_line(c, x, MAP_HEIGHT - 7, x, MAP_HEIGHT - 1);
        } else {
            gr_line(c, x, 0, x, MAP_HEIGHT - 1);
        }
    }
}

void chart_grid_labels(canvas& c, const chart_map& m, label_layout& layout) {
    const int64_t step = grid_step_units(m);
    const int32_t top = lat_at_y(m, 0), bottom = lat_at_y(m, MAP_HEIGHT - 1);
    const int32_t left = lon_at_x(m, 0), right = lon_at_x(m, MAP_WIDTH - 1);
    for (int64_t lat : multiples(bottom, top, step)) {
        int y = chart_point(m, int32_t(lat), left).y;
        // label_fixed does not test the canvas edge, so it is done here: at y = 10 the label's box
        // starts exactly at row 0.
        if (y >= 10)
            label_fixed(c, layout, 2, y - 9, chart_grid_text(int32_t(lat), true), CHART_GRID_LABEL);
    }
    for (int64_t lon : multiples(right, left, step)) {
        int x = chart_point(m, top, int32_t(lon)).x;
        std::string text = chart_grid_text(int32_t(lon), false);
        if (x + 2 + gr_text_width(text) < MAP_WIDTH)
            label_fixed(c, layout, x + 2, MAP_HEIGHT - 10, text, CHART_GRID_LABEL);
    }
}

void chart_scale_and_legend(canvas& c, const chart_map& m, label_layout& layout,
                            std::span<const gr_point> points, bool with_ndb) {
    const int rows = with_ndb ? 6 : 5;
    // The legend is placed first and its box handed on as the one the scale must avoid. Both are
    // reserved so that labels placed later keep off them.
    const gr_box key = emptiest(corners(LEGEND_WIDTH, rows * LEGEND_ROW + 8), points, nullptr);
    legend(c, key, with_ndb);
    label_reserve(layout, key);

    const double mid_lat = (lat_at_y(m, 0) + lat_at_y(m, MAP_HEIGHT - 1)) / 2.0;
    // The floor of 0.05 keeps the division by cos_lat finite near a pole.
    const double cos_lat = std::max(std::cos(mid_lat / COORD_PER_DEGREE * M_PI / 180.0), 0.05);
    const double px_y = double(UNITS_PER_MINUTE) / m.ys;
    // A nautical mile is one minute of latitude but 1 / cos(latitude) minutes of longitude: at 60
    // degrees a mile east-west spans two.
    const double px_x = double(UNITS_PER_MINUTE) / (cos_lat * m.xs);
    const int nm = chart_scale_nm(px_x);
    // The minimum of 70 leaves room for the caption, which starts 14 pixels in; "500 nm" takes 48
    // and ends at 62.
    const int w = std::max(int(std::lround(nm * px_x)) + 16, 70);
    // A mile north-south is never longer than one east-west: the vertical arm fits.
    const int h = std::max(int(std::lround(nm * px_y)) + 16, 30);
    const gr_box bar = emptiest(corners(w, h), points, &key);
    scale_bar(c, bar, nm, px_x, px_y);
    label_reserve(layout, bar);
}
