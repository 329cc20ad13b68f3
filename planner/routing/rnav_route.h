// RNAV waypoint routing: every leg of the route longer than the navaids at its ends can
// cover gets waypoints on whole-ten-degree magnetic radials of nearby VORs, each as far
// along the leg as the acceptance rules of the parameter rows allow; the rest of the leg
// is then a leg of its own. A waypoint is the VOR itself where the leg passes over it
// ("*VR" and two digits) or a radial/distance point from it ("*RN" and two digits); the
// digits are the parameter row that placed it, plus 50 outside the high-altitude pass
// (plus 10, 20, ... where the route already has that name).
//
// Contract:
//   - Pure over the open navigation database (mode 1, for the pre-filter table) and
//     the inputs it is given (the route, the flight parameters, the configuration): no
//     windows, no messages. The walk changes the planner's route table through the
//     route table's own operations.
//   - Every placed waypoint's identifier is unique within the route: a number the route
//     already has gives way to the row's next free one ten higher in the same pass, so
//     that the last digit still names the row (any free one of the pass past five).
//   - The caller gives the VOR table (`rnav_table`) of "VOR table size in RNAV"
//     entries. A size of 0 loads nothing (RNAV_NO_TABLE); more eligible VORs than the
//     table holds load nothing usable (RNAV_TABLE_FULL). Neither changes the route.
//   - Inserted points carry the inserted flag, so stripping the route removes them.
//     A route table that fills stops the walk (RNAV_ROUTE_FULL); the points placed
//     until then stay, each a whole, consistent entry.
#pragma once

#include <cstdint>

struct config_block;
struct flight_params_state;
struct route_table_state;

// One eligible VOR, with what the current placement computed for it.
struct rnav_vor {
    char ident[5];
    char type[3];
    int16_t elevation;  // feet
    int32_t lat;        // internal form
    int32_t lon;
    int8_t variation;  // whole degrees, west positive
    int16_t rec_ptr;   // the navigation record it came from
    double course;     // true course from the leg's start, degrees
    double distance;   // from the leg's start, nm
    double radial;     // true bearing of the radial chosen for this leg, degrees
    uint16_t flags;    // the record's flag byte; bit 0 high-structure VOR
    int16_t state;     // RNAV_UNSEEN .. RNAV_BEHIND, per placement
};

enum : int16_t { RNAV_UNSEEN = 0, RNAV_SEEN = 1, RNAV_REJECTED = 2, RNAV_BEHIND = 3 };

// One set of acceptance rules; the rows are tried from the strictest to the loosest.
struct rnav_param_row {
    double max_2vr;  // least reach radius of a VOR, nm
    double max_leg;  // farthest along-track distance from the leg's start, nm
    double min_leg;  // nearest along-track distance, nm
    double max_rho;  // farthest distance from the VOR to the waypoint, nm
    int16_t no_t;    // nonzero: terminal VORs are not used
    int16_t use_cls;
    int16_t use_far;
    int16_t enf_h;  // nonzero: in the high pass only high-class or high-structure VORs
    double wp_goal;
};

inline constexpr int RNAV_PARAM_ROWS = 10;
extern const rnav_param_row rnav_params[RNAV_PARAM_ROWS];

// Spacing parameters.
inline constexpr double TARGETWP = 300.0;             // coverage cap below 14500 ft, nm
inline constexpr double TARGETWP_M = TARGETWP * 1.2;  // 14500 to 17999 ft
inline constexpr double TARGETWP_H = TARGETWP * 1.3;  // 18000 ft and above
inline constexpr double VORfac = 1.0;                 // weight of the end VOR's radius
inline constexpr double RNAV_HIGH_LEG_FACTOR = 2.0;   // max_leg factor from 18000 ft
inline constexpr double RNAV_AT_VOR = 0.05;           // nm: closer is the VOR itself
inline constexpr uint16_t RNAV_HIGH_MODE_ALTITUDE = 14500;
inline constexpr uint16_t RNAV_HIGH_ALTITUDE = 18000;
inline constexpr int32_t RNAV_BOX_MARGIN = 5400000;      // 1.5 degrees around the route
inline constexpr double RNAV_MAX_OFF_COURSE = 89.0;      // degrees: farther is behind
inline constexpr double RNAV_MAX_DISTANCE = 200.0;       // nm from the leg's start
inline constexpr double RNAV_SLANT_DIVISOR = 2000.0;     // feet per nm of slant range
inline constexpr double RNAV_NO_SLANT_DIVISOR = 1.0e17;  // every slant test passes

enum : int16_t {
    RNAV_OK = 0,
    RNAV_NO_TABLE = 1,    // a table size of 0
    RNAV_TABLE_FULL = 2,  // more eligible VORs than the table holds
    RNAV_ROUTE_FULL = 3,  // the route table filled during the walk
    RNAV_EMPTY = 4,       // no route
};

// The VOR table of one command, given by the caller.
struct rnav_table {
    rnav_vor* vors = nullptr;
    int32_t capacity = 0;
    int32_t count = 0;
};

// Loads the VORs of the box around every route entry: RNAV_OK, RNAV_NO_TABLE or
// RNAV_TABLE_FULL (count then 0).
int16_t rnav_load(rnav_table& t, const route_table_state& route);

// Walks the legs of the planner's route and places the waypoints at the operating
// altitude of `flight`: RNAV_OK or RNAV_ROUTE_FULL; `inserted` gets the number placed.
int16_t rnav_walk_legs(rnav_table& t, const flight_params_state& flight,
                       const config_block& settings, int32_t* inserted);

// Places one waypoint on the leg from entry e: 1 when one was placed, 0 when no VOR
// passes the rules, RNAV_ROUTE_FULL as a negative -RNAV_ROUTE_FULL when no room is left.
int rnav_place_waypoint(rnav_table& t, int e, uint16_t altitude, const config_block& settings);

// The reception range (nm) of a facility type at an altitude as RNAV routing counts it.
double rnav_range(const char type[3], uint16_t altitude, double minimum = 0);
