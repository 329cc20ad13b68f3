// The VOR router: the shortest chain of navaids and airway fixes that replaces one leg
// of the route, flown at one altitude by the rules of IFR reception and airway
// altitudes.
//
// The graph is built lazily. Loading puts the leg's two ends (vertex 0 the start,
// vertex 1 the destination) and every eligible navaid of the search box (the ends'
// bounding box widened by 1.5 degrees) into the vertex table; airway fixes join the
// table the first time an airway reaches them. The search is Dijkstra's method with an
// unsorted linked open list: among equal costs the vertex opened last is expanded
// first. Construction inserts the chain found between the two ends with the inserted
// flag, each leg carrying its airway (or "D->   ") and MEA.
//
// A VOR destination is reached direct from any vertex within reach of it, as a
// destination of any other kind is (and still along an airway from there); a direct leg
// into the destination longer than "Max to dest a/r" is taken where one station's
// reception, the vertex's own or a VOR destination's, covers all of it. On equal cost the search
// keeps the airway it is on, so that airways sharing segments do not take turns in the labels.
//
// Contract:
//   - Load and search are pure over the open navigation database, the airway files and
//     the inputs they are given (`vor_route_inputs`: the route, the flight parameters,
//     the configuration, all read only): no windows and no messages. The caller shows
//     what the results mean; `vor_route_hooks` lets it show progress. Construction
//     changes the planner's route table through the route table's own operations.
//   - A search that finds no chain says why, as far as it can tell (`vor_route_why`).
//   - The chain is built in a table of its own (`vor_route_chain`). When the route
//     cannot hold it whole, construction strips it to the fixes where the airway or
//     its MEA changes, then, if still too long, to those where the airway changes,
//     each kept leg with the highest MEA of the legs it replaced; only a chain that
//     does not fit even so is refused (VOR_ROUTE_FULL).
//   - The caller gives the tables (`vor_route_tables`): the vertex table of
//     `vor_route_capacity` records and the record-pointer map of AWY_PTS_ENTRIES entries.
//     No table is ever written past its end: a navaid that finds the table full ends the
//     load with VOR_TABLE_FULL; an airway fix that finds it full is refused (its edge is
//     not produced), the search goes on with the graph it has and the result says so.
//   - The search polls `break_flag` once per expanded vertex (cleared when it starts).
//   - Nothing changes in the route unless construction succeeds; construction that the
//     route table cannot hold whole changes nothing either.
//   - Deleted and out-of-service navaids never become vertices, also along airways.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/config.h"
#include "navdb/airway_format.h"

struct flight_params_state;
struct route_table_state;

// One vertex of the search. Memory only; its field widths are those the search works in.
struct vor_vertex {
    int32_t lat;          // internal form
    int32_t lon;          // internal form, west positive
    float cost;           // nm of the best path found from the start
    int16_t predecessor;  // previous vertex on that path; -1 for the start
    int16_t next_open;    // next vertex on the open list; -1 ends it
    int16_t rec_ptr;      // record pointer of the fix; -1 when it has no database fix
    int16_t mea;          // MEA of the edge into this vertex, hundreds of feet; 0 direct
    char type[3];         // facility type of the fix
    char airway[6];       // airway of the edge into this vertex; "D->   " direct
    uint8_t state;        // VOR_UNVISITED, VOR_OPEN, VOR_CLOSED
};

enum : uint8_t { VOR_UNVISITED = 0, VOR_OPEN = 1, VOR_CLOSED = 2 };

// Vertex indexes are int16: the table never holds more than this.
inline constexpr int32_t VOR_MAX_VERTICES = 32767;
// Free far memory that the vertex table leaves to everything else, bytes.
inline constexpr uint32_t VOR_MEMORY_RESERVE = 10000;
// Half the width added on every side of the ends' bounding box: 1.5 degrees.
inline constexpr int32_t VOR_BOX_MARGIN = 5400000;
// A VOR start reaches at least this far (nm), whatever its class.
inline constexpr double VOR_START_MIN_RANGE = 40.0;
// Above this altitude (feet) only high navaids are intermediate direct-leg targets.
inline constexpr uint16_t VOR_HIGH_ALTITUDE = 18000;
// The edge altitude of an airport (feet): a departure is received low.
inline constexpr uint16_t VOR_AIRPORT_ALTITUDE = 4000;

// Results of the three steps.
enum : int16_t {
    VOR_OK = 0,          // loaded; found; constructed
    VOR_NO_LEG = 1,      // no entry after the start (or no start)
    VOR_TABLE_FULL = 2,  // load: the navaids of the box do not fit in the table
    VOR_NO_PATH = 3,     // search: the open list ran dry
    VOR_BROKEN = 4,      // search: Ctrl-C stopped it
    VOR_ROUTE_FULL = 5,  // construct: the route table cannot hold the chain
    VOR_NO_RECORD = 6,   // construct: a fix of the chain could not be read again
};

// The tables of one calculation, given by the caller.
struct vor_route_tables {
    vor_vertex* vertices = nullptr;
    int32_t capacity = 0;    // records in `vertices`, at most VOR_MAX_VERTICES
    int16_t* map = nullptr;  // AWY_PTS_ENTRIES entries: vertex of a record pointer, or -1
};

// What the caller is told while the search runs; null members are not called.
struct vor_route_hooks {
    void (*vertex_added)(int16_t count) = nullptr;  // an airway fix joined the table
};

// The search box in internal units; all bounds inclusive.
struct vor_box {
    int32_t lat_min, lat_max, lon_min, lon_max;
    bool contains(int32_t lat, int32_t lon) const {
        return lat >= lat_min && lat <= lat_max && lon >= lon_min && lon <= lon_max;
    }
};

// Why a search found no chain.
enum : int16_t {
    VOR_WHY_UNKNOWN = 0,  // no chain of reception and airways joins the two ends
    VOR_WHY_START = 1,    // nothing is within reach of the start at that altitude
    VOR_WHY_END = 2,      // nothing reaches the destination at that altitude
    VOR_WHY_TABLE = 3,    // airway fixes found the vertex table full
    VOR_WHY_MEA = 4,      // airway segments were refused for MEAs above the altitude
    VOR_WHY_MAA = 5,      // airway segments were refused for MAAs below it
};

// What a calculation reads: the route and its leg, the flight parameters (the
// operating altitude) and the configuration.
struct vor_route_inputs {
    const route_table_state& route;
    const flight_params_state& flight;
    const config_block& config;
};

// One calculation: its tables, box and counts, and how the search ended.
struct vor_route_state {
    vor_route_tables tables;
    vor_box box{};
    config_block config = CONFIG_DEFAULTS;  // the configuration it runs with
    uint16_t altitude = 0;                  // feet
    int32_t count = 0;                      // vertices in the table
    int32_t direct_limit = 0;               // only vertices below this are far ends of direct legs
    int32_t start = -1;                     // route entry of the start; the destination follows it
    bool refused_fix = false;               // an airway fix found the table full
    int32_t expanded = 0;                   // vertices expanded by the search
    int32_t start_edges = 0;                // neighbours the start offered
    int32_t mea_refused = 0;                // airway segments refused for an MEA above the altitude
    int32_t maa_refused = 0;                // and for an MAA below it
    int16_t why = VOR_WHY_UNKNOWN;          // after VOR_NO_PATH
    vor_route_hooks hooks{};
};

// The vertex capacity that `free_bytes` of far memory give once the reserve is kept:
// 0 when they do not even hold the two ends.
int32_t vor_route_capacity(uint32_t free_bytes);

// The bounding box of two positions widened by VOR_BOX_MARGIN on every side.
vor_box vor_route_box(int32_t lat1, int32_t lon1, int32_t lat2, int32_t lon2);

// Loads the vertex table for the leg from route entry `start` to the next one at the
// operating altitude: VOR_OK, VOR_NO_LEG or VOR_TABLE_FULL. The map is filled here.
int16_t vor_route_load(vor_route_state& s, const vor_route_inputs& in, int start);

// The reception range (nm) of a vertex's fix at `altitude`, as the router counts it.
double vor_route_range(const config_block& settings, const char type[3], uint16_t altitude);

// Runs the search on a loaded table: VOR_OK (the destination is closed), VOR_NO_PATH
// (with `why` set) or VOR_BROKEN.
int16_t vor_route_search(vor_route_state& s);

// The number of fixes between the ends on the path found (0 for a direct leg).
int32_t vor_route_path_length(const vor_route_state& s);

// One fix of a chain: its record pointer and the airway and MEA of the leg into it.
struct vor_chain_fix {
    int16_t rec_ptr;
    char airway[6];
    int16_t mea;  // hundreds of feet; 0 for a direct leg
};

// The path found, in flying order, from the first fix after the start to the
// destination (the last entry).
std::vector<vor_chain_fix> vor_route_chain(const vor_route_state& s);

// A chain with every fix dropped that the airway into it goes on through, except, when
// `keep_mea_changes`, where the MEA changes; a kept leg's MEA is the highest of those it
// replaced. Fixes at direct legs and the destination stay.
std::vector<vor_chain_fix> vor_chain_strip(const std::vector<vor_chain_fix>& chain,
                                           bool keep_mea_changes);

// Inserts the path found after the start entry, stripped when it does not fit whole:
// VOR_OK, VOR_ROUTE_FULL or VOR_NO_RECORD (nothing changed in either). `inserted` gets
// the number of fixes inserted.
int16_t vor_route_construct(vor_route_state& s, int32_t* inserted);

// The module's state, put back by `vor_router_reset`: the vertex count of the last
// calculation (the options display shows it).
struct vor_router_state {
    int16_t vertex_count = 0;
};
extern vor_router_state vor_router;

inline int16_t& vor_vertex_count = vor_router.vertex_count;

void vor_router_reset();

// One edge of the neighbour enumeration, as the search sees it.
struct vor_edge {
    int16_t to;
    float length;  // nm
    char airway[6];
    int16_t mea;  // hundreds of feet
};

// The enumerator of one expanded vertex: a generator, one neighbour per call.
struct vor_neighbours {
    int16_t vertex = 0;
    int16_t mode = 0;  // initial, direct, airway, exhausted
    int32_t next_direct = 1;
    double radius = 0;            // the expanded vertex's own range, nm
    uint16_t edge_altitude = 0;   // min(A, 4000) for an airport, else A
    int16_t node = -1;            // current fix node of the vertex's chain
    bool forward_tried = false;   // the forward neighbour of `node` was tried
    bool backward_tried = false;  // and the backward one
    int32_t steps = 0;            // chain nodes walked (a damaged chain cannot loop)
    awy_node fix{};               // the current fix node
    awy_node header{};            // the header of its airway
    int16_t header_index = -1;    // which header `header` holds; -1 none read yet
};

// Starts the enumeration of vertex `c`.
void vor_neighbours_begin(vor_route_state& s, vor_neighbours& n, int16_t c);
// The next neighbour into `edge`; false when there is none.
bool vor_neighbours_next(vor_route_state& s, vor_neighbours& n, vor_edge& edge);
