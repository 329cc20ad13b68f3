// The weight-and-balance table and its warnings.
#include "planner/flight/wb_report.h"

#include <cmath>
#include <cstdio>

namespace {

// Turns a computed weight-and-balance result into text for the pilot. wb_report builds the full
// table: stations, combined limits, empty aircraft, fuel, the three phases of flight and a closing
// verdict, with rows that break a limit flagged. wb_warnings picks out just the broken limits, one
// sentence for each. Both only format what the result holds, so the result must have been computed
// for the same aircraft: its lists are read by the aircraft's station and limit positions.
constexpr const char* PHASE_NAMES[WB_PHASES] = {"Ramp", "Takeoff", "Landing"};

// snprintf cuts the text at 159 characters and still ends it properly. Arguments pass through C
// varargs, so a std::string must be given as c_str().
std::string format(const char* f, auto... args) {
    char line[160];
    std::snprintf(line, sizeof line, f, args...);
    return line;
}

std::string fuel_text(double units, const std::string& unit) {
    return format("%.1f %s", units, unit.c_str());
}

}  // namespace

const char* wb_phase_name(int phase) {
    // A phase outside the range gives an empty name rather than a read past the table.
    return phase >= 0 && phase < WB_PHASES ? PHASE_NAMES[phase] : "";
}

std::vector<wb_report_line> wb_report(const wb_aircraft& a, const std::vector<double>& load,
                                      const wb_result& r, const wb_fuel_plan& fuel) {
    std::vector<wb_report_line> out;
    out.push_back({"   Station              Arm in      Load  Weight Mom/1000  Limit"});
    for (std::size_t i = 0; i < a.stations.size(); ++i) {
        const wb_station& s = a.stations[i];
        // A load list shorter than the stations shows 0 for the rest. This value fills only the
        // tank's fuel column; weights come from the result.
        const double value = i < load.size() ? load[i] : 0.0;
        // A maximum of 0 means none, so the column stays empty. A tank's limit is shown in fuel
        // units, a station's in pounds.
        std::string max = s.max <= 0 ? ""
                          : s.tank   ? "  max " + format("%.0f %s", s.max, a.fuel_unit.c_str())
                                     : format("  max %.0f", s.max);
        const bool over = r.station_over[i];
        out.push_back(
            {format(" %d %-20.20s %6.1f %9s %7.1f %8.2f%s%s", int(i) + 1, s.label.c_str(), s.arm,
                    s.tank ? fuel_text(value, a.fuel_unit).c_str() : "", r.weight[i],
                    r.weight[i] * s.arm / 1000.0, max.c_str(), over ? " OVER" : ""),
             over, int(i)});
    }
    for (std::size_t k = 0; k < a.combined.size(); ++k) {
        const bool over = r.combined_over[k];
        out.push_back(
            {format("   %-20.20s %6s %9s %7.1f %8s  max %.0f%s", a.combined[k].label.c_str(), "",
                    "", r.combined_weight[k], "", a.combined[k].max, over ? " OVER" : ""),
             over});
    }
    out.push_back({format("   %-20.20s %6.1f %9s %7.1f %8.2f", "Empty aircraft",
                          a.empty_weight > 0 ? a.empty_moment / a.empty_weight : 0.0, "",
                          a.empty_weight, a.empty_moment / 1000.0)});

    std::string fuel_line =
        format("Fuel %s: ramp %.1f", a.fuel_unit.c_str(), r.point[WB_RAMP].fuel);
    if (fuel.preset) fuel_line += format(" (plan + %.1f reserve)", fuel.reserve);
    fuel_line += format(", run-up %.1f, plan %.1f, landing %.1f", fuel.runup, fuel.total,
                        r.point[WB_LANDING].fuel);
    out.push_back({fuel_line, r.fuel_short});
    if (r.fuel_short)
        out.push_back(
            {"The plan burns more fuel than the tanks hold: landing with them empty", true});

    const std::string envelope = a.envelopes.empty() ? "" : a.envelopes[0].name;
    out.push_back({format("%-8s %8s %8s %7s %7s %6s  %-11.11s %6s", "", "Weight", "Mom/1000",
                          "CG in", "Max lb", "Margin", (envelope + " CG").c_str(), "Margin")});
    for (int ph = 0; ph < WB_PHASES; ++ph) {
        const wb_point& p = r.point[ph];
        // fwd, aft and cg_margin mean something only when the envelope gives limits at this
        // weight, hence the plain text otherwise.
        std::string limits = p.in_range ? format("%5.1f-%5.1f %+6.2f", p.fwd, p.aft, p.cg_margin)
                                        : std::string("no CG limits ");
        out.push_back(
            {format("%-8s %8.1f %8.2f %7.2f %7.0f %+6.0f  %s %s", wb_phase_name(ph), p.weight,
                    p.moment / 1000.0, p.cg, p.max_weight, std::floor(p.weight_margin + 0.5) + 0.0,
                    limits.c_str(), p.ok ? "ok" : "OUT"),
             !p.ok});
    }
    // Starts at 1 because the first envelope is already covered by the phase rows. The second
    // bound keeps k within the fixed inside array.
    for (std::size_t k = 1; k < a.envelopes.size() && k < std::size_t(WB_MAX_ENVELOPES); ++k) {
        std::string line = a.envelopes[k].name + ":";
        for (int ph = 0; ph < WB_PHASES; ++ph)
            line += format(" %s %s%s", wb_phase_name(ph), r.point[ph].inside[k] ? "in" : "out",
                           ph + 1 < WB_PHASES ? "," : "");
        out.push_back({line});
    }
    out.push_back(
        {r.ok ? "Weight and balance within limits" : "Weight and balance OUT OF LIMITS", !r.ok});
    return out;
}

// Gives an empty list when no limit is broken. Stations come first, then combined limits, fuel and
// the phases in flight order.
std::vector<std::string> wb_warnings(const wb_aircraft& a, const wb_result& r) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < a.stations.size(); ++i) {
        if (!r.station_over[i]) continue;
        const wb_station& s = a.stations[i];
        if (s.tank)
            out.push_back(format("W&B: %s holds %.1f %s, more than its %.0f", s.label.c_str(),
                                 r.weight[i] / a.fuel_density, a.fuel_unit.c_str(), s.max));
        else
            out.push_back(
                format("W&B: %s %.0f lb is over its %.0f lb", s.label.c_str(), r.weight[i], s.max));
    }
    for (std::size_t k = 0; k < a.combined.size(); ++k)
        if (r.combined_over[k])
            out.push_back(format("W&B: %s %.0f lb is over %.0f lb", a.combined[k].label.c_str(),
                                 r.combined_weight[k], a.combined[k].max));
    if (r.fuel_short) out.push_back("W&B: the plan burns more fuel than the tanks hold");
    for (int ph = 0; ph < WB_PHASES; ++ph) {
        const wb_point& p = r.point[ph];
        // Separate from the envelope check below, so one phase can give two warnings. A weight
        // exactly at its maximum gives none.
        if (p.weight_margin < 0)
            out.push_back(format("W&B: %s weight %.0f lb is over the maximum %.0f lb by %.0f",
                                 wb_phase_name(ph), p.weight, p.max_weight, -p.weight_margin));
        // Only the first envelope can raise a warning; being outside a later one is shown in the
        // table alone.
        if (a.envelopes.empty() || p.inside[0]) continue;
        const std::string& name = a.envelopes[0].name;
        if (!p.in_range)
            out.push_back(format("W&B: %s weight %.0f lb is outside the %s envelope",
                                 wb_phase_name(ph), p.weight, name.c_str()));
        else if (p.cg < p.fwd)
            out.push_back(format("W&B: %s CG %.2f in is forward of the %s limit %.2f in",
                                 wb_phase_name(ph), p.cg, name.c_str(), p.fwd));
        else
            out.push_back(format("W&B: %s CG %.2f in is aft of the %s limit %.2f in",
                                 wb_phase_name(ph), p.cg, name.c_str(), p.aft));
    }
    return out;
}
