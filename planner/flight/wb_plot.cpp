// The envelope chart's geometry.
#include "planner/flight/wb_plot.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int MAX_TICKS = 10;

// The smallest of 1, 2, 5 x 10^n that cuts `span` into at most MAX_TICKS steps.
double tick_step(double span) {
    if (!(span > 0)) return 1;
    double step = std::pow(10.0, std::floor(std::log10(span / MAX_TICKS)));
    for (double f : {1.0, 2.0, 5.0, 10.0})
        if (span / (step * f) <= MAX_TICKS) return step * f;
    return step * 10;
}

// Widens [lo, hi] by `margin` and rounds it out to whole steps; returns the step.
double round_out(double& lo, double& hi, double margin) {
    lo -= margin;
    hi += margin;
    const double step = tick_step(hi - lo);
    lo = std::floor(lo / step) * step;
    hi = std::ceil(hi / step) * step;
    if (hi <= lo) hi = lo + step;
    return step;
}

// The count of steps of an axis, -1 (no ticks) unless a sane one.
int ticks(double steps) {
    if (!(steps >= 0 && steps <= 4 * MAX_TICKS)) return -1;
    return int(std::lround(steps));
}

}  // namespace

wb_plot wb_plot_layout(const wb_aircraft& a, const wb_result& r, double left, double top,
                       double width, double height) {
    wb_plot p;
    double cg_lo = INFINITY, cg_hi = -INFINITY, w_lo = INFINITY, w_hi = -INFINITY;
    auto take = [&](double cg, double w) {
        if (!std::isfinite(cg) || !std::isfinite(w)) return;
        cg_lo = std::min(cg_lo, cg);
        cg_hi = std::max(cg_hi, cg);
        w_lo = std::min(w_lo, w);
        w_hi = std::max(w_hi, w);
    };
    for (const wb_envelope& e : a.envelopes)
        for (const wb_vertex& v : e.vertices) take(v.cg, v.weight);
    for (const wb_point& pt : r.point) take(pt.cg, pt.weight);
    if (cg_lo > cg_hi) cg_lo = cg_hi = w_lo = w_hi = 0;

    const double cg_step = round_out(cg_lo, cg_hi, 0.5);
    const double w_step = round_out(w_lo, w_hi, 50);
    p.cg_lo = cg_lo;
    p.cg_hi = cg_hi;
    p.weight_lo = w_lo;
    p.weight_hi = w_hi;

    auto at = [&](double cg, double w) {
        return wb_plot_xy{left + (cg - cg_lo) / (cg_hi - cg_lo) * width,
                          top + (w_hi - w) / (w_hi - w_lo) * height};
    };
    for (const wb_envelope& e : a.envelopes) {
        std::vector<wb_plot_xy> poly;
        for (const wb_vertex& v : e.vertices) poly.push_back(at(v.cg, v.weight));
        p.envelopes.push_back(poly);
    }
    for (int ph = 0; ph < WB_PHASES; ++ph) {
        p.point[ph] = at(r.point[ph].cg, r.point[ph].weight);
        p.point_ok[ph] = r.point[ph].ok;
    }
    // Ticks counted in whole steps, so that no rounding drops the last one; figures so
    // far apart that the steps lose their precision get none.
    const int cg_n = ticks((cg_hi - cg_lo) / cg_step);
    for (int i = 0; i <= cg_n; ++i) {
        const double v = cg_lo + i * cg_step;
        p.cg_ticks.push_back({at(v, w_lo).x, v});
    }
    const int w_n = ticks((w_hi - w_lo) / w_step);
    for (int i = 0; i <= w_n; ++i) {
        const double v = w_lo + i * w_step;
        p.weight_ticks.push_back({at(cg_lo, v).y, v});
    }
    return p;
}
