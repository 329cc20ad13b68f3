// The envelope chart drawn from its plot geometry.
#include "planner/output/wb_chart.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "planner/flight/wb_plot.h"
#include "planner/output/chart.h"
#include "planner/screen/window.h"

namespace {

// A plot co-ordinate as a pixel; anything far off the canvas (or no number, for
// figures beyond what a double holds) lands just outside it.
int pixel_of(double v) {
    // The test is negated because every comparison with NaN is false: NaN ends here too, and
    // lround below gets only numbers that fit an int.
    if (!(v > -CANVAS_WIDTH)) return -CANVAS_WIDTH;
    if (!(v < 2 * CANVAS_WIDTH)) return 2 * CANVAS_WIDTH;
    return int(std::lround(v));
}

gr_point pixel(const wb_plot_xy& p) {
    return {pixel_of(p.x), pixel_of(p.y)};
}

std::string number(double v) {
    char text[16];
    // Whole values print without a decimal, others with one: 2400 gives "2400", 47.5 gives "47.5".
    std::snprintf(text, sizeof text, v == std::floor(v) ? "%.0f" : "%.1f", v);
    return text;
}

}  // namespace

void wb_chart_draw(canvas& c, const wb_aircraft& a, const wb_result& r, const std::string& title) {
    chart_start(c);
    // The layout already comes in canvas pixels, so what follows only rounds and draws. Later
    // steps paint over earlier ones: grid, figures, envelopes, path, then the points.
    const wb_plot p =
        wb_plot_layout(a, r, WB_CHART_LEFT, WB_CHART_TOP, WB_CHART_WIDTH, WB_CHART_HEIGHT);
    const int right = WB_CHART_LEFT + WB_CHART_WIDTH, bottom = WB_CHART_TOP + WB_CHART_HEIGHT;

    chart_colour(c, WB_CHART_GRID);
    for (const wb_plot_tick& t : p.cg_ticks) {
        const int x = pixel_of(t.at);
        gr_line(c, x, WB_CHART_TOP, x, bottom);
    }
    for (const wb_plot_tick& t : p.weight_ticks) {
        const int y = pixel_of(t.at);
        gr_line(c, WB_CHART_LEFT, y, right, y);
    }
    chart_colour(c, WB_CHART_TEXT);
    for (const wb_plot_tick& t : p.cg_ticks) {
        const std::string s = number(t.value);
        // Centred under its line by half of 8 pixels a character: "2400" starts 16 pixels to the
        // left.
        gr_text(c, pixel_of(t.at) - 4 * int(s.size()), bottom + 6, s);
    }
    for (const wb_plot_tick& t : p.weight_ticks) {
        const std::string s = number(t.value);
        // Right-aligned, ending 6 pixels before the plot: "2400" starts at 64 - 6 - 32 = 26.
        gr_text(c, WB_CHART_LEFT - 6 - 8 * int(s.size()), pixel_of(t.at) - 4, s);
    }
    gr_text(c, WB_CHART_LEFT, 8, title.substr(0, 70));
    gr_text(c, right - 8 * 5, bottom + 20, "CG in");
    gr_text(c, 8, WB_CHART_TOP - 16, "lb");

    gr_set_thickness(c, GR_THICK_WIDTH);
    // The second bound keeps k inside WB_CHART_ENVELOPE, which has WB_MAX_ENVELOPES colours.
    for (std::size_t k = 0; k < p.envelopes.size() && k < std::size_t(WB_MAX_ENVELOPES); ++k) {
        std::vector<gr_point> poly;
        for (const wb_plot_xy& v : p.envelopes[k]) poly.push_back(pixel(v));
        // front() below needs at least one vertex; repeating that vertex at the end closes the
        // outline.
        if (poly.empty()) continue;
        poly.push_back(poly.front());
        chart_colour(c, WB_CHART_ENVELOPE[k]);
        gr_polyline(c, poly);
        // Names stand 120 pixels apart, and 14 characters of 8 pixels take 112, so neighbours do
        // not touch.
        gr_text(c, WB_CHART_LEFT + 8 + 120 * int(k), bottom + 20,
                a.envelopes[k].name.substr(0, 14));
    }
    // Back to normal before the path, which would otherwise be drawn as thick as the envelopes.
    gr_set_thickness(c, GR_NORM_WIDTH);

    // The path of the flight: the fuel burns from ramp to takeoff to landing.
    chart_colour(c, WB_CHART_TEXT);
    gr_point path[WB_PHASES];
    // Indexed by phase; the markers below reuse these pixels, so they sit exactly on the corners
    // of the path.
    for (int ph = 0; ph < WB_PHASES; ++ph) path[ph] = pixel(p.point[ph]);
    gr_polyline(c, path);
    static const char* initials[WB_PHASES] = {"R", "T", "L"};
    for (int ph = 0; ph < WB_PHASES; ++ph) {
        const int colour = p.point_ok[ph] ? WB_CHART_OK : WB_CHART_OUT;
        chart_colour(c, colour);
        // In black and white the marker is filled in the text colour, whatever point_ok says.
        gr_set_fill(c, GR_SOLID_FILL, mono_display ? WB_CHART_TEXT : colour);
        const gr_point box[] = {{path[ph].x - 4, path[ph].y - 4},
                                {path[ph].x + 4, path[ph].y - 4},
                                {path[ph].x + 4, path[ph].y + 4},
                                {path[ph].x - 4, path[ph].y + 4}};
        gr_fill_poly(c, box);
        // Ramp and takeoff lie close together: their initials go to either side.
        const int dx = ph == WB_TAKEOFF ? -18 : 10;
        gr_text(c, path[ph].x + dx, path[ph].y - 4, initials[ph]);
    }
}
