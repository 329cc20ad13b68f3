// The weight-and-balance page of the kneeboard.
#include "planner/output/wb_page.h"

#include <cairo.h>

#include <cstdio>
#include <string>
#include <vector>

#include "planner/flight/wb_plot.h"
#include "planner/flight/wb_session.h"

namespace {

constexpr const char* MONO = "DejaVu Sans Mono";
constexpr const char* SANS = "DejaVu Sans";

void set_font(cairo_t* cr, const char* family, double size, bool bold = false) {
    cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

void show(cairo_t* cr, double x, double y, const std::string& s) {
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, s.c_str());
}

// The envelope with the three points in `box`: the envelopes as outlines (the one to
// keep solid, a second dashed), the axes with their ticks, and the points joined in the
// order the flight meets them, green within the limits and red outside.
void draw_envelope(cairo_t* cr, const wb_aircraft& a, const wb_result& r, double x, double y,
                   double w, double h) {
    const double axis = 24;  // room for the tick labels, left and below
    const wb_plot p = wb_plot_layout(a, r, x + axis, y, w - axis, h - axis);
    set_font(cr, SANS, 6.5);
    cairo_set_line_width(cr, 0.3);
    for (const wb_plot_tick& t : p.cg_ticks) {
        cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
        cairo_move_to(cr, t.at, y);
        cairo_line_to(cr, t.at, y + h - axis);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        char label[16];
        std::snprintf(label, sizeof label, "%g", t.value);
        show(cr, t.at - 6, y + h - axis + 9, label);
    }
    for (const wb_plot_tick& t : p.weight_ticks) {
        cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
        cairo_move_to(cr, x + axis, t.at);
        cairo_line_to(cr, x + w, t.at);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        char label[16];
        std::snprintf(label, sizeof label, "%g", t.value);
        show(cr, x, t.at + 2, label);
    }
    show(cr, x + w - 70, y + h - 4, "CG (in aft of datum)");
    show(cr, x, y - 8, "Weight (lb)");
    for (std::size_t e = 0; e < p.envelopes.size(); ++e) {
        const auto& poly = p.envelopes[e];
        if (poly.empty()) continue;
        cairo_set_source_rgb(cr, 0.1, 0.2, 0.6);
        cairo_set_line_width(cr, e == 0 ? 1.2 : 0.8);
        const double dash[] = {3, 2};
        cairo_set_dash(cr, dash, e == 0 ? 0 : 2, 0);
        cairo_move_to(cr, poly[0].x, poly[0].y);
        for (const wb_plot_xy& v : poly) cairo_line_to(cr, v.x, v.y);
        cairo_close_path(cr);
        cairo_stroke(cr);
    }
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    cairo_set_line_width(cr, 0.8);
    cairo_move_to(cr, p.point[0].x, p.point[0].y);
    for (int k = 1; k < WB_PHASES; ++k) cairo_line_to(cr, p.point[k].x, p.point[k].y);
    cairo_stroke(cr);
    set_font(cr, SANS, 7, true);
    for (int k = 0; k < WB_PHASES; ++k) {
        if (p.point_ok[k])
            cairo_set_source_rgb(cr, 0.0, 0.55, 0.1);
        else
            cairo_set_source_rgb(cr, 0.85, 0.0, 0.0);
        cairo_arc(cr, p.point[k].x, p.point[k].y, 2.2, 0, 6.2832);
        cairo_fill(cr);
        // Ramp and takeoff lie close together: their labels go to either side.
        const double dx[WB_PHASES] = {-30, 5, 5}, dy[WB_PHASES] = {-4, -3, 9};
        show(cr, p.point[k].x + dx[k], p.point[k].y + dy[k], wb_phase_name(k));
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
}

// Ends the chart page and draws the weight and balance on a page of its own.
void draw_page(cairo_t* cr, const kneeboard_area&, const kneeboard_area& page, void*) {
    wb_view v;
    if (!wb_current_view(v)) return;
    const wb_aircraft& a = wb_session.aircraft;
    cairo_show_page(cr);
    double y = page.y + 12;
    set_font(cr, SANS, 11, true);
    show(cr, page.x, y,
         "Weight and balance" + (a.description.empty() ? std::string() : " - " + a.description));
    y += 16;
    const std::vector<wb_report_line> lines = wb_report(a, v.load, v.result, v.fuel);
    // The table's lines are up to 78 characters: the font is sized to the page's width.
    const double size = std::min(7.5, page.width / (78 * 0.6));
    set_font(cr, MONO, size);
    for (const wb_report_line& line : lines) {
        if (line.warn)
            cairo_set_source_rgb(cr, 0.85, 0.0, 0.0);
        else
            cairo_set_source_rgb(cr, 0, 0, 0);
        show(cr, page.x, y, line.text);
        y += size * 1.35;
    }
    y += 6;
    set_font(cr, SANS, 8, true);
    for (const std::string& w : wb_warnings(a, v.result)) {
        cairo_set_source_rgb(cr, 0.85, 0.0, 0.0);
        show(cr, page.x, y, w);
        y += 11;
    }
    if (v.result.ok) {
        cairo_set_source_rgb(cr, 0.0, 0.45, 0.1);
        show(cr, page.x, y, "Within every limit at ramp, takeoff and landing.");
        y += 11;
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    y += 20;
    const double room = page.y + page.height - y;
    const double h = std::min(room, page.width * 0.8);
    if (h > 80) draw_envelope(cr, a, v.result, page.x, y, page.width, h);
}

}  // namespace

kneeboard_extra wb_page_extra() {
    kneeboard_extra extra;
    wb_view v;
    if (wb_current_view(v)) extra.draw = draw_page;
    return extra;
}
