// Drawing the vertical profile of the route.
#include "planner/output/profile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "planner/output/chart.h"
#include "planner/output/chart_frame.h"
#include "planner/output/chart_labels.h"
#include "planner/screen/window.h"
#include "planner/state/route_table.h"

namespace {

// Plots the altitudes and MEAs in the route table against distance from the departure.
// profile_draw sums the legs into a running distance and finds the highest figure, and from these
// two it fixes the scales x_at and y_at, which place the grid, bars, route line and labels. The
// margins here, in pixels, hold the axis figures, the identifiers and the legend. One label layout
// serves the whole drawing, so the order of the label calls matters wherever texts crowd.
constexpr int LEFT = 64, RIGHT = 16, TOP = 28, BOTTOM = 36;

// A round step that gives at most `lines` steps up to `top`.
int round_step(double top, int lines) {
    static const int steps[] = {100, 200, 500, 1000, 2000, 2500, 5000, 10000, 20000};
    // The steps rise, so the first that fits is the finest. For 10451 ft and 8 lines, 1000 would
    // need 10.45 steps and is passed over; 2000 needs 5.2 and is returned.
    for (int s : steps)
        if (top / s <= lines) return s;
    return 50000;
}

std::string ident_of(const waypoint& w) {
    // Five bytes are taken whatever they hold, so padding comes along and is trimmed from the end;
    // a blank field gives an empty string.
    std::string id(w.ident, 5);
    while (!id.empty() && (id.back() == ' ' || id.back() == '\0')) id.pop_back();
    return id;
}

}  // namespace

int profile_draw(canvas& c, int height) {
    if (route_count < 2) return 1;
    // Even the flattest profile keeps 120 - 28 - 36 = 56 pixels of plot height.
    height = std::clamp(height, 120, CANVAS_HEIGHT);
    std::vector<double> along(std::size_t(route_count), 0.0);
    for (int i = 1; i < route_count; ++i) {
        // A leg's distance stands on the point it starts from. One that is not finite or is
        // negative counts as 0, so `along` never decreases.
        double leg = route_wpt[i - 1].distance;
        along[std::size_t(i)] =
            along[std::size_t(i) - 1] + (std::isfinite(leg) && leg > 0 ? leg : 0);
    }
    const double total = along.back();
    if (!(total > 0)) return 1;
    double highest = 0;
    for (int i = 0; i < route_count; ++i) {
        highest = std::max(highest, double(route_wpt[i].altitude));
        // An MEA is in hundreds of feet (85 is 8500 ft) and, unlike the distance, stands on the
        // point where its leg ends.
        if (i > 0) highest = std::max(highest, double(uint16_t(route_wpt[i].mea)) * 100.0);
    }
    const int step = round_step(highest * 1.1 + 1, 8);
    // The added 1 keeps the top above the highest figure, and above 0 when every altitude is 0, so
    // y_at never divides by 0. For 9500 ft the step is 2000 and the top (5 + 1) * 2000 = 12000.
    const double top_ft = (std::floor(highest * 1.1 / step) + 1) * step;

    const int x0 = LEFT, x1 = CANVAS_WIDTH - RIGHT, y0 = TOP, y1 = height - BOTTOM;
    auto x_at = [&](double nm) { return x0 + int(std::lround(nm / total * (x1 - x0))); };
    auto y_at = [&](double ft) { return y1 - int(std::lround(ft / top_ft * (y1 - y0))); };

    chart_start(c);
    label_layout layout;
    // Altitude lines and their figures.
    char text[32];
    for (int ft = 0; ft <= top_ft; ft += step) {
        chart_colour(c, CHART_GRID);
        gr_line(c, x0, y_at(ft), x1, y_at(ft));
        std::snprintf(text, sizeof text, "%5d", ft);
        label_fixed(c, layout, x0 - 44, y_at(ft) - 4, text, CHART_GRID_LABEL);
    }
    label_fixed(c, layout, x0 - 44, y0 - 18, "feet", CHART_GRID_LABEL);
    // The MEA bars, leg by leg.
    const gr_fill_settings saved = gr_get_fill(c);
    if (mono_display)
        gr_set_fill(c, GR_HATCH_FILL, 15);
    else
        gr_set_fill(c, GR_SOLID_FILL, CHART_MEA);
    for (int i = 0; i + 1 < route_count; ++i) {
        int mea = uint16_t(route_wpt[i + 1].mea);
        // A leg less than a pixel wide after rounding gets no bar either.
        if (mea <= 0 || x_at(along[std::size_t(i) + 1]) <= x_at(along[std::size_t(i)])) continue;
        gr_bar(c, x_at(along[std::size_t(i)]), y_at(mea * 100.0), x_at(along[std::size_t(i) + 1]),
               y1);
    }
    gr_set_fill(c, saved.pattern, saved.colour);
    // The points: a thin line up, the identifier below the axis; the departure and the
    // destination named first, so that they keep their names where others crowd them.
    std::vector<int> order{0, route_count - 1};
    for (int i = 1; i + 1 < route_count; ++i) order.push_back(i);
    for (int i : order) {
        const waypoint& w = route_wpt[i];
        const int x = x_at(along[std::size_t(i)]);
        if (wpt_is_computed(w)) continue;
        chart_colour(c, CHART_GRID);
        gr_line(c, x, y0, x, y1);
        std::string id = ident_of(w);
        if (id.empty() || id[0] == '*') continue;
        label_fixed(c, layout, std::clamp(x - gr_text_width(id) / 2, 0, CANVAS_WIDTH - 8 * 5),
                    y1 + 6, id, CHART_LABEL);
    }
    // The planned altitude.
    std::vector<gr_point> line;
    // Computed points are included, so `line` has the same indexes as route_wpt; the loop below
    // relies on that.
    for (int i = 0; i < route_count; ++i)
        line.push_back({x_at(along[std::size_t(i)]), y_at(route_wpt[i].altitude)});
    chart_colour(c, CHART_ROUTE);
    gr_set_thickness(c, GR_THICK_WIDTH);
    gr_polyline(c, line);
    gr_set_thickness(c, GR_NORM_WIDTH);
    // Top of climb and top of descent.
    for (int i = 0; i < route_count; ++i) {
        const waypoint& w = route_wpt[i];
        if (!wpt_is_computed(w)) continue;
        gr_point p = line[std::size_t(i)];
        chart_colour(c, CHART_FRAME_TEXT);
        gr_line(c, p.x, p.y - 3, p.x, p.y - 10);
        const char* name = w.fac[2] == 'D' ? "TOD" : "TOC";
        label_fixed(c, layout, std::clamp(p.x - 12, 0, CANVAS_WIDTH - 24), p.y - 20, name,
                    CHART_FRAME_TEXT);
    }
    // The axis, the distance and the legend.
    chart_colour(c, CHART_FRAME_TEXT);
    gr_line(c, x0, y1, x1, y1);
    gr_line(c, x0, y0, x0, y1);
    std::snprintf(text, sizeof text, "%.0f nm", total);
    label_fixed(c, layout, x1 - gr_text_width(text), y1 + 20, text, CHART_GRID_LABEL);
    label_fixed(c, layout, x0, y1 + 20, "0", CHART_GRID_LABEL);
    chart_colour(c, CHART_ROUTE);
    gr_line(c, x0 + 40, 10, x0 + 64, 10);
    label_fixed(c, layout, x0 + 70, 6, "Planned altitude", CHART_FRAME_TEXT);
    if (!mono_display) gr_set_fill(c, GR_SOLID_FILL, CHART_MEA);
    gr_bar(c, x0 + 220, 6, x0 + 244, 14);
    gr_set_fill(c, saved.pattern, saved.colour);
    label_fixed(c, layout, x0 + 250, 6, "MEA", CHART_FRAME_TEXT);
    return 0;
}
