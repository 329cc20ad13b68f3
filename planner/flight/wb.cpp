// Weights, moments, CGs and the envelope of a loading.
#include "planner/flight/wb.h"

#include <algorithm>
#include <limits>

namespace {

// The tanks' fuel after `burn` units, taken from each in proportion to its load.
std::vector<double> after_burn(const wb_aircraft& a, const std::vector<double>& fuel, double burn,
                               bool& short_of_fuel) {
    double on_board = 0;
    for (std::size_t i = 0; i < a.stations.size(); ++i)
        if (a.stations[i].tank) on_board += fuel[i];
    std::vector<double> left = fuel;
    // The flag is only ever raised here, so one flag passed through several calls keeps an earlier
    // shortage.
    if (burn > on_board) short_of_fuel = true;
    // Share of each tank that remains: tanks of 30 and 10 with a burn of 10 give 0.75, leaving
    // 22.5 and 7.5. A negative burn counts as none. Empty tanks, or a burn that takes everything,
    // give 0 without a division by zero.
    const double keep =
        on_board > 0 && burn < on_board ? (on_board - std::max(burn, 0.0)) / on_board : 0;
    for (std::size_t i = 0; i < a.stations.size(); ++i)
        if (a.stations[i].tank) left[i] = fuel[i] * keep;
    return left;
}

wb_point point_of(const wb_aircraft& a, const std::vector<double>& load, double max_weight,
                  bool clamp_to_envelope) {
    wb_point p;
    p.weight = a.empty_weight;
    p.moment = a.empty_moment;
    for (std::size_t i = 0; i < a.stations.size(); ++i) {
        const wb_station& s = a.stations[i];
        // Tank loads are fuel quantities and need the density to become weight; other loads are
        // weights already.
        const double lb = s.tank ? load[i] * a.fuel_density : load[i];
        if (s.tank) p.fuel += load[i];
        p.weight += lb;
        p.moment += wb_moment(lb, s.arm);
    }
    p.cg = p.weight > 0 ? p.moment / p.weight : 0;
    p.max_weight = max_weight;
    p.weight_margin = max_weight - p.weight;
    for (std::size_t k = 0; k < a.envelopes.size() && k < WB_MAX_ENVELOPES; ++k) {
        const wb_envelope& e = a.envelopes[k];
        double lo = 0, hi = 0, fwd = 0, aft = 0;
        wb_weight_range(e, lo, hi);
        // With clamping, a weight over the envelope's top has its CG judged by the limits at the
        // top: with a top of 2550, a weight of 2558 is looked up at 2550. The weight margin above
        // still uses the real weight.
        const double w = clamp_to_envelope ? std::min(p.weight, hi) : p.weight;
        const bool in_range = wb_cg_limits(e, w, fwd, aft);
        p.inside[k] = in_range && p.cg >= fwd && p.cg <= aft;
        // Further envelopes only record whether the point lies inside; limits, margin and the
        // verdict come from the first.
        if (k != 0) continue;
        p.in_range = in_range;
        p.fwd = fwd;
        p.aft = aft;
        p.cg_margin =
            in_range ? std::min(p.cg - fwd, aft - p.cg) : -std::numeric_limits<double>::infinity();
    }
    p.ok = p.weight_margin >= 0 && !a.envelopes.empty() && p.inside[0];
    return p;
}

}  // namespace

void wb_weight_range(const wb_envelope& e, double& lo, double& hi) {
    // Without vertices the range stays inverted, infinity down to minus infinity, and wb_cg_limits
    // then finds no edge.
    lo = std::numeric_limits<double>::infinity();
    hi = -lo;
    for (const wb_vertex& v : e.vertices) {
        lo = std::min(lo, v.weight);
        hi = std::max(hi, v.weight);
    }
}

// Cuts the closed polygon at the given weight and takes the outermost CGs of all edges crossed.
// When no edge reaches that weight, it returns false and leaves fwd and aft untouched.
bool wb_cg_limits(const wb_envelope& e, double weight, double& fwd, double& aft) {
    bool found = false;
    const std::size_t n = e.vertices.size();
    for (std::size_t i = 0; i < n; ++i) {
        const wb_vertex& p = e.vertices[i];
        const wb_vertex& q = e.vertices[(i + 1) % n];
        if (weight < std::min(p.weight, q.weight) || weight > std::max(p.weight, q.weight))
            continue;
        double lo, hi;
        if (p.weight == q.weight) {  // a level edge at this very weight: both its ends
            lo = std::min(p.cg, q.cg);
            hi = std::max(p.cg, q.cg);
        } else {
            // Linear along the edge: from CG 35 at 1950 to CG 41 at 2550, a weight of 2250 gives
            // 38.
            lo = hi = p.cg + (q.cg - p.cg) * (weight - p.weight) / (q.weight - p.weight);
        }
        fwd = found ? std::min(fwd, lo) : lo;
        aft = found ? std::max(aft, hi) : hi;
        found = true;
    }
    return found;
}

wb_result wb_compute(const wb_aircraft& a, const std::vector<double>& load_in, double runup_fuel,
                     double total_fuel) {
    wb_result r;
    std::vector<double> load(a.stations.size(), 0.0);
    // Missing loads count as zero and surplus ones are ignored.
    for (std::size_t i = 0; i < load.size() && i < load_in.size(); ++i) load[i] = load_in[i];

    r.ok = true;
    for (std::size_t i = 0; i < a.stations.size(); ++i) {
        const wb_station& s = a.stations[i];
        r.weight.push_back(s.tank ? load[i] * a.fuel_density : load[i]);
        // The limit is compared in the load's own unit, before the density is applied; a maximum
        // of zero or less means no limit.
        const bool over = load[i] < 0 || (s.max > 0 && load[i] > s.max);
        r.station_over.push_back(over);
        if (over) r.ok = false;
    }
    for (const wb_combined& c : a.combined) {
        double sum = 0;
        // Sums the weights filled in by the loop above, so tanks count by weight; the indices must
        // be valid stations.
        for (int i : c.stations) sum += r.weight[std::size_t(i)];
        r.combined_weight.push_back(sum);
        r.combined_over.push_back(sum > c.max);
        if (sum > c.max) r.ok = false;
    }

    r.point[WB_RAMP] = point_of(a, load, a.max_ramp, true);
    r.point[WB_TAKEOFF] =
        point_of(a, after_burn(a, load, runup_fuel, r.fuel_short), a.max_takeoff, false);
    // Burned from the initial load, not from the takeoff state, so total_fuel has to include the
    // run-up fuel.
    r.point[WB_LANDING] =
        point_of(a, after_burn(a, load, total_fuel, r.fuel_short), a.max_landing, false);
    for (const wb_point& p : r.point)
        if (!p.ok) r.ok = false;
    if (r.fuel_short) r.ok = false;
    return r;
}
