// Weight and balance: an aircraft's loading stations, limits and CG envelopes, and the
// weight, moment and centre of gravity of a loading at ramp, takeoff and landing.
//
// Units: weights in pounds, arms and CGs in inches aft of the aircraft's datum, moments
// in pound-inches, fuel in the aircraft file's unit (the one the navigation log burns),
// turned into pounds by the fuel density.
//
// Contract:
//   - Pure: every function works on its arguments only and never fails; a fuel burn
//     beyond the fuel on board empties the tanks and is flagged (`fuel_short`).
//   - Fuel burns from the tanks in proportion to what each holds.
//   - An envelope is a polygon of (CG, weight) vertices. At a weight it allows the CGs
//     between its forward and aft limits: the least and the greatest CG where its edges
//     cross that weight (every POH envelope is crossed by a level line in one stretch).
//     A point is inside when its weight lies within the envelope's weights and its CG
//     within the limits at that weight, the edges included.
//   - The ramp point is checked against the envelope at its weight, or at the
//     envelope's greatest weight when it lies above it: the envelope is a flight limit,
//     and the ramp allowance above the takeoff weight is taxi fuel. Its weight is
//     checked against the maximum ramp weight, takeoff and landing against theirs.
//   - The first envelope is the one the loading must keep (the normal category); the
//     others (a utility category) are reported for information.
#pragma once

#include <string>
#include <vector>

inline constexpr int WB_MAX_STATIONS = 9;   // numbered 1-9 in the form
inline constexpr int WB_MAX_COMBINED = 3;   // combined limits
inline constexpr int WB_MAX_ENVELOPES = 2;  // normal and utility category
inline constexpr int WB_MAX_VERTICES = 24;

struct wb_station {
    std::string key;    // the name the loading file uses, "front"
    std::string label;  // what the form shows, "Front seats"
    double arm = 0;     // in
    double max = 0;     // lb, or fuel units for a tank; 0 for none
    bool tank = false;  // a fuel tank: its load is fuel
};

// Stations that together may hold no more than `max` pounds.
struct wb_combined {
    std::vector<int> stations;  // indexes into wb_aircraft::stations
    double max = 0;             // lb
    std::string label;
};

struct wb_vertex {
    double cg, weight;  // in, lb
};

struct wb_envelope {
    std::string name;  // "Normal", "Utility"
    std::vector<wb_vertex> vertices;
};

struct wb_aircraft {
    std::string description;
    double empty_weight = 0, empty_moment = 0;              // lb, lb-in
    double fuel_density = 0;                                // lb per fuel unit
    std::string fuel_unit;                                  // "gal"
    double max_ramp = 0, max_takeoff = 0, max_landing = 0;  // lb
    std::vector<wb_station> stations;
    std::vector<wb_combined> combined;
    std::vector<wb_envelope> envelopes;  // the first is the one to keep
};

enum wb_phase { WB_RAMP, WB_TAKEOFF, WB_LANDING, WB_PHASES };

// One moment of the flight.
struct wb_point {
    double fuel = 0;                     // on board, fuel units
    double weight = 0, moment = 0;       // lb, lb-in
    double cg = 0;                       // in
    double max_weight = 0;               // the limit of this moment, lb
    double weight_margin = 0;            // max_weight - weight; negative when over
    bool in_range = false;               // the envelope gives limits at this weight
    double fwd = 0, aft = 0;             // CG limits there, in (when in_range)
    double cg_margin = 0;                // in to the nearer limit; negative outside
    bool inside[WB_MAX_ENVELOPES] = {};  // per envelope
    bool ok = false;                     // weight and the first envelope kept
};

struct wb_result {
    wb_point point[WB_PHASES];
    std::vector<double> weight;      // of each station, lb (a tank's fuel in lb)
    std::vector<bool> station_over;  // each station beyond its maximum
    std::vector<double> combined_weight;
    std::vector<bool> combined_over;
    bool fuel_short = false;  // the plan burns more fuel than the tanks hold
    bool ok = false;          // every limit kept
};

// The moment of an aircraft's empty weight at an arm, and the arm of a moment.
inline double wb_moment(double weight, double arm) {
    return weight * arm;
}

// The CG limits of an envelope at a weight: false when no edge reaches that weight.
bool wb_cg_limits(const wb_envelope& e, double weight, double& fwd, double& aft);
// The least and greatest weight of an envelope.
void wb_weight_range(const wb_envelope& e, double& lo, double& hi);

// The loading `load` (one value per station: pounds, or fuel units for a tank) at the
// ramp, after `runup_fuel` at takeoff and after `total_fuel` (the whole plan's, run-up
// included) at landing.
wb_result wb_compute(const wb_aircraft& a, const std::vector<double>& load, double runup_fuel,
                     double total_fuel);
