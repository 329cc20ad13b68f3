// The VOR router's load, neighbour enumeration, search and construction.
#include "planner/routing/vor_route.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "formats/config.h"
#include "geo/geodesy.h"
#include "navdb/data_view.h"
#include "navdb/navdb.h"
#include "navdb/record.h"
#include "planner/routing/airway.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"
#include "platform/break.h"

vor_router_state vor_router;

void vor_router_reset() {
    vor_router = {};
}

namespace {

enum : int16_t { MODE_INITIAL = 0, MODE_DIRECT = 1, MODE_AIRWAY = 2, MODE_DONE = 3 };

// The unit of airway segment lengths, nm.
constexpr float AIRWAY_LENGTH_STEP = 1.0f;

// The scan for the cheapest open vertex starts from this: no candidate yet.
constexpr float NO_CANDIDATE = 1.0e16f;

constexpr uint8_t OUT_OF_SERVICE = NAV_FLAG_OTS_I | NAV_FLAG_OTS_II;

// Deleted, or a navaid marked out of service (the flag bits mean other things on
// intersections).
bool unusable(const nav_record& rec) {
    if (rec.status == 'd') return true;
    return (rec.fac[0] == 'V' || rec.fac[0] == 'N') && (rec.flags & OUT_OF_SERVICE) != 0;
}

// Some point of `route` has the identifier.
bool on_route(const route_table_state& route, const char ident[5]) {
    for (int k = 0; k < route.count; ++k)
        if (std::memcmp(route.wpt[k].ident, ident, 5) == 0) return true;
    return false;
}

// The fix of a record pointer, read from the data files' in-memory view.
int read_fix(nav_record& rec, int16_t ptr) {
    return ap_view_read_ptr(rec, ptr);
}

void set_vertex(vor_vertex& v, const char type[3], int32_t lat, int32_t lon, int16_t ptr) {
    v = vor_vertex{};
    std::memcpy(v.type, type, 3);
    std::memcpy(v.airway, VIA_DIRECT, 6);
    v.lat = lat;
    v.lon = lon;
    v.rec_ptr = ptr;
    v.predecessor = -1;
    v.next_open = -1;
    v.state = VOR_UNVISITED;
}

bool ptr_in_map(int16_t ptr) {
    return ptr >= 0 && ptr < AWY_PTS_ENTRIES;
}

// Appends the fix with record pointer `ptr` reached along an airway: its vertex, or -1
// when it is refused (full table, unreadable, unusable, outside the box).
int16_t add_fix(vor_route_state& s, int16_t ptr) {
    if (!ptr_in_map(ptr)) return -1;
    nav_record rec{};
    if (read_fix(rec, ptr) != 0 || unusable(rec)) return -1;
    if (s.config.autoroute_sanity && !s.box.contains(rec.lat, rec.lon)) return -1;
    if (s.count >= s.tables.capacity) {
        s.refused_fix = true;
        return -1;
    }
    const int16_t v = static_cast<int16_t>(s.count++);
    set_vertex(s.tables.vertices[v], rec.fac, rec.lat, rec.lon, ptr);
    s.tables.map[ptr] = v;
    if (s.config.show_vertex_count && s.hooks.vertex_added)
        s.hooks.vertex_added(static_cast<int16_t>(s.count));
    return v;
}

// The vertex of the fix of an airway node, added when the airway reaches it first.
int16_t vertex_of(vor_route_state& s, int16_t ptr) {
    if (!ptr_in_map(ptr)) return -1;
    const int16_t v = s.tables.map[ptr];
    return v >= 0 ? v : add_fix(s, ptr);
}

// The name of the airway of `n`'s current node into `edge`.
void airway_name(vor_neighbours& n, char out[6]) {
    const int16_t head = static_cast<int16_t>(n.node - n.fix.position);
    if (head != n.header_index) {
        if (!awy_read_node(n.header, head) || !n.header.is_header()) n.header = awy_node{};
        n.header_index = head;
    }
    std::memcpy(out, n.header.name, 6);
}

// True when the segment of `seg` may be flown at the altitude (hundreds of feet) with
// MEA `mea`.
bool segment_usable(const config_block& config, const awy_node& seg, uint16_t mea, int a100) {
    if (seg.gap || mea > a100) return false;
    return !config.autoroute_use_maa || seg.maa >= a100;
}

// The same for the search, which counts the segments the altitude alone refuses.
bool segment_usable(vor_route_state& s, const awy_node& seg, uint16_t mea, int a100) {
    if (seg.gap) return false;
    if (mea > a100) {
        ++s.mea_refused;
        return false;
    }
    if (s.config.autoroute_use_maa && seg.maa < a100) {
        ++s.maa_refused;
        return false;
    }
    return true;
}

// The direct phase: the next candidate within reach, or false when the phase is over.
bool next_direct(vor_route_state& s, vor_neighbours& n, vor_edge& edge) {
    const vor_vertex* t = s.tables.vertices;
    const int16_t c = n.vertex;
    const vor_vertex& here = t[c];
    while (n.next_direct < s.direct_limit) {
        const int32_t i = n.next_direct++;
        if (!s.config.ar_use_vors) {
            // Direct legs only leave a start that is not a VOR, and reach the
            // destination from whatever vertex lies within its reception: a VOR
            // destination too, or a route that meets it by airway would have to fly
            // the airway on past it and back.
            if (c != 0 && i > 1) return false;
            if (c == 0 && t[0].type[0] == 'V') return false;
        }
        if (i == c || i == here.predecessor) continue;
        if (n.edge_altitude > VOR_HIGH_ALTITUDE && i > 1 && t[i].type[2] != 'H') continue;
        const double e = vor_route_range(s.config, t[i].type, n.edge_altitude);
        if (e == 0 && i != 1) continue;
        const float length = gc_distance(here.lat, here.lon, t[i].lat, t[i].lon);
        if (length > n.radius + e) continue;
        if (i == 1) {
            // Longer than "Max to dest a/r" only where one station's reception covers
            // the whole leg: the vertex's own, or a VOR destination's. Otherwise a
            // destination beyond that limit from the last navaid is met only by an
            // airway fix near it, flown past and back.
            if (length > s.config.max_to_dest && length > std::max(n.radius, e)) continue;
            // The destination within reach ends the vertex's enumeration; a VOR
            // destination may still be met along an airway, which then goes on.
            n.mode = t[1].type[0] == 'V' ? MODE_AIRWAY : MODE_DONE;
        }
        edge.to = static_cast<int16_t>(i);
        edge.length = length;
        std::memcpy(edge.airway, VIA_DIRECT, 6);
        edge.mea = 0;
        return true;
    }
    return false;
}

// The airway phase: the next usable segment from the vertex's fix nodes.
bool next_airway(vor_route_state& s, vor_neighbours& n, vor_edge& edge) {
    const int a100 = s.altitude / 100;
    const int16_t pred = s.tables.vertices[n.vertex].predecessor;
    while (n.node > 0 && n.steps <= AWY_MAX_NODES) {
        if (!n.forward_tried) {
            n.forward_tried = true;
            awy_node next;
            if (!n.fix.is_last() && segment_usable(s, n.fix, n.fix.mea_fwd, a100) &&
                awy_read_node(next, n.node + 1) && !next.is_header()) {
                const int16_t v = vertex_of(s, next.ptr);
                if (v >= 0 && v != pred) {
                    edge.to = v;
                    edge.length = n.fix.length;
                    airway_name(n, edge.airway);
                    edge.mea = static_cast<int16_t>(n.fix.mea_fwd);
                    return true;
                }
            }
        }
        if (!n.backward_tried) {
            n.backward_tried = true;
            awy_node prev;
            if (awy_read_node(prev, n.node - 1) && !prev.is_header() &&
                segment_usable(s, prev, prev.mea_rev, a100)) {
                const int16_t v = vertex_of(s, prev.ptr);
                if (v >= 0 && v != pred) {
                    edge.to = v;
                    edge.length = prev.length;
                    airway_name(n, edge.airway);
                    edge.mea = static_cast<int16_t>(prev.mea_rev);
                    return true;
                }
            }
        }
        // On to the fix's node on its next airway.
        const int16_t next_node = n.fix.next;
        n.node = next_node;
        ++n.steps;
        n.forward_tried = n.backward_tried = false;
        if (n.node <= 0 || !awy_read_node(n.fix, n.node) || n.fix.is_header()) n.node = -1;
    }
    return false;
}

}  // namespace

int32_t vor_route_capacity(uint32_t free_bytes) {
    if (free_bytes <= VOR_MEMORY_RESERVE) return 0;
    const uint32_t records = (free_bytes - VOR_MEMORY_RESERVE) / sizeof(vor_vertex);
    if (records < 2) return 0;
    return static_cast<int32_t>(std::min<uint32_t>(records, VOR_MAX_VERTICES));
}

vor_box vor_route_box(int32_t lat1, int32_t lon1, int32_t lat2, int32_t lon2) {
    return vor_box{std::min(lat1, lat2) - VOR_BOX_MARGIN, std::max(lat1, lat2) + VOR_BOX_MARGIN,
                   std::min(lon1, lon2) - VOR_BOX_MARGIN, std::max(lon1, lon2) + VOR_BOX_MARGIN};
}

double vor_route_range(const config_block& settings, const char type[3], uint16_t altitude) {
    if (settings.strict_vor_service)
        return router_service_range(type, altitude, settings.autoroute_use_maa != 0);
    return service_range(0, type, altitude);
}

int16_t vor_route_load(vor_route_state& s, const vor_route_inputs& in, int start) {
    const route_table_state& route = in.route;
    s.count = 0;
    s.direct_limit = 0;
    s.refused_fix = false;
    s.expanded = 0;
    s.start_edges = 0;
    s.why = VOR_WHY_UNKNOWN;
    s.config = in.config;
    s.altitude = in.flight.operating_altitude;
    s.start = start;
    if (start < 0 || start + 1 >= route.count) return VOR_NO_LEG;
    if (s.tables.capacity < 2) return VOR_TABLE_FULL;
    const waypoint& from = route.wpt[start];
    const waypoint& to = route.wpt[start + 1];
    s.box = vor_route_box(from.lat, from.lon, to.lat, to.lon);
    ap_view_refresh();
    std::fill(s.tables.map, s.tables.map + AWY_PTS_ENTRIES, int16_t(-1));

    for (int end = 0; end < 2; ++end) {
        const waypoint& w = end == 0 ? from : to;
        const int16_t ptr = route.side[start + end].rec_ptr;
        set_vertex(s.tables.vertices[end], w.fac, w.lat, w.lon, ptr);
        if (ptr_in_map(ptr)) s.tables.map[ptr] = static_cast<int16_t>(end);
    }
    s.count = 2;

    // The pre-filter decides first, in hundredths of a degree, so that only navaids in
    // the box are read from the data file.
    const int32_t lat_lo = s.box.lat_min / ID1_COORD_DIV, lat_hi = s.box.lat_max / ID1_COORD_DIV;
    const int32_t lon_lo = s.box.lon_min / ID1_COORD_DIV, lon_hi = s.box.lon_max / ID1_COORD_DIV;
    const auto id1 = ap_id1();
    const int32_t records = std::min<int32_t>(static_cast<int32_t>(id1.size()), AWY_PTS_ENTRIES);
    for (int32_t i = 0; i < records; ++i) {
        const id1_entry& e = id1[i];
        if (e.fac[0] == 'A') continue;
        const int16_t ptr = ap_nav_ptr(i);
        if (e.fac[0] == 'N' && !s.config.ar_use_ndbs && awy_pts_entry(ptr) == -1) continue;
        if (e.fac[1] == ' ') continue;
        if (e.lat < lat_lo || e.lat > lat_hi || e.lon < lon_lo || e.lon > lon_hi) continue;
        nav_record rec{};
        if (read_fix(rec, ptr) != 0 || unusable(rec)) continue;
        if (on_route(route, rec.ident)) continue;
        if (s.count >= s.tables.capacity) return VOR_TABLE_FULL;
        set_vertex(s.tables.vertices[s.count], rec.fac, rec.lat, rec.lon, ptr);
        s.tables.map[ptr] = static_cast<int16_t>(s.count);
        ++s.count;
    }
    s.direct_limit = s.count;
    vor_vertex_count = static_cast<int16_t>(s.count);
    return VOR_OK;
}

void vor_neighbours_begin(vor_route_state& s, vor_neighbours& n, int16_t c) {
    n = vor_neighbours{};
    n.vertex = c;
    const vor_vertex& v = s.tables.vertices[c];
    n.radius = vor_route_range(s.config, v.type, s.altitude);
    if (c == 0 && v.type[0] == 'V') n.radius = std::max(n.radius, VOR_START_MIN_RANGE);
    n.edge_altitude = v.type[0] == 'A' ? std::min(s.altitude, VOR_AIRPORT_ALTITUDE) : s.altitude;
    // Reporting points and boundary-crossing points of the X and P classes have no
    // direct legs of their own.
    n.mode = (v.type[0] == 'X' || v.type[0] == 'P') ? MODE_AIRWAY : MODE_DIRECT;
}

bool vor_neighbours_next(vor_route_state& s, vor_neighbours& n, vor_edge& edge) {
    if (n.mode == MODE_DIRECT) {
        if (next_direct(s, n, edge)) return true;
        if (n.mode == MODE_DONE) return false;
        n.mode = MODE_AIRWAY;
    }
    if (n.mode == MODE_AIRWAY && n.node == -1 && n.steps == 0) {
        // First call of the airway phase: the head of the fix's chain.
        n.mode = s.config.ar_use_airways ? MODE_AIRWAY : MODE_DONE;
        const int16_t head = awy_pts_entry(s.tables.vertices[n.vertex].rec_ptr);
        if (n.mode == MODE_AIRWAY && head > 0 && awy_read_node(n.fix, head) && !n.fix.is_header())
            n.node = head;
        n.steps = 1;
    }
    if (n.mode == MODE_AIRWAY && next_airway(s, n, edge)) return true;
    n.mode = MODE_DONE;
    return false;
}

namespace {

// Whether any edge could lead into the destination at all: a usable airway segment that
// ends at its fix, or a vertex of the table within direct reach of it.
bool destination_has_way_in(vor_route_state& s) {
    const vor_vertex* t = s.tables.vertices;
    const vor_vertex& dest = t[1];
    const int a100 = s.altitude / 100;
    if (s.config.ar_use_airways) {
        int16_t k = awy_pts_entry(dest.rec_ptr);
        for (int steps = 0; k > 0 && steps < AWY_MAX_NODES; ++steps) {
            awy_node fix, prev;
            if (!awy_read_node(fix, k) || fix.is_header()) break;
            // Into it forward from the node before, or backward from the node after.
            if (awy_read_node(prev, k - 1) && !prev.is_header() &&
                segment_usable(s.config, prev, prev.mea_fwd, a100))
                return true;
            if (!fix.is_last() && segment_usable(s.config, fix, fix.mea_rev, a100)) return true;
            k = fix.next;
        }
    }
    for (int32_t v = 0; v < s.direct_limit; ++v) {
        if (v == 1) continue;
        if (v == 0 && !s.config.ar_use_vors && t[0].type[0] == 'V') continue;
        if (t[v].type[0] == 'X' || t[v].type[0] == 'P') continue;
        const uint16_t h =
            t[v].type[0] == 'A' ? std::min(s.altitude, VOR_AIRPORT_ALTITUDE) : s.altitude;
        double d = vor_route_range(s.config, t[v].type, s.altitude);
        if (v == 0 && t[v].type[0] == 'V') d = std::max(d, VOR_START_MIN_RANGE);
        const double e = vor_route_range(s.config, dest.type, h);
        const double length = gc_distance(t[v].lat, t[v].lon, dest.lat, dest.lon);
        if (length <= d + e && (length <= s.config.max_to_dest || length <= std::max(d, e)))
            return true;
    }
    return false;
}

// Why a search that ran dry found nothing, as far as the router can tell.
int16_t why_no_path(vor_route_state& s) {
    // A full table first: the chain may lie beyond the fixes it refused.
    if (s.refused_fix) return VOR_WHY_TABLE;
    // Nothing but the start was expanded: the counts are its own airways'.
    if (s.start_edges == 0)
        return s.mea_refused > 0 ? VOR_WHY_MEA : s.maa_refused > 0 ? VOR_WHY_MAA : VOR_WHY_START;
    if (!destination_has_way_in(s)) return VOR_WHY_END;
    if (s.mea_refused > 0) return VOR_WHY_MEA;
    if (s.maa_refused > 0) return VOR_WHY_MAA;
    return VOR_WHY_UNKNOWN;
}

bool same_airway(const char a[6], const char b[6]) {
    return std::memcmp(a, b, 6) == 0;
}

}  // namespace

int16_t vor_route_search(vor_route_state& s) {
    vor_vertex* t = s.tables.vertices;
    for (int32_t v = 1; v < s.tables.capacity; ++v) t[v].state = VOR_UNVISITED;
    t[0].state = VOR_CLOSED;
    t[0].cost = 0;
    t[0].predecessor = -1;
    int16_t open = -1;  // head of the open list
    int16_t c = 0;
    s.expanded = 0;
    s.start_edges = 0;
    s.mea_refused = s.maa_refused = 0;
    s.why = VOR_WHY_UNKNOWN;
    break_flag = 0;
    while (c != 1) {
        if (break_flag) return VOR_BROKEN;
        ++s.expanded;
        vor_neighbours n;
        vor_neighbours_begin(s, n, c);
        vor_edge edge;
        while (vor_neighbours_next(s, n, edge)) {
            if (c == 0) ++s.start_edges;
            vor_vertex& r = t[edge.to];
            const float cost = t[c].cost + edge.length;
            if (r.state == VOR_CLOSED) continue;
            if (r.state == VOR_OPEN) {
                // Two airways that share a segment offer it twice at one cost: the
                // airway flown into c goes on, so that the labels do not take turns.
                const bool stays_on = cost == r.cost && r.predecessor == c &&
                                      !same_airway(edge.airway, VIA_DIRECT) &&
                                      same_airway(t[c].airway, edge.airway);
                // Airway lengths are whole miles: an airway into the destination from
                // the vertex a direct leg leaves it from is flown unless the direct
                // leg saves a mile or more.
                const bool airway_in =
                    edge.to == 1 && r.predecessor == c && same_airway(r.airway, VIA_DIRECT) &&
                    !same_airway(edge.airway, VIA_DIRECT) && cost < r.cost + AIRWAY_LENGTH_STEP;
                if (!(cost < r.cost) && !stays_on && !airway_in) continue;
            }
            if (r.state == VOR_UNVISITED) {
                r.state = VOR_OPEN;
                r.next_open = open;
                open = edge.to;
            }
            r.predecessor = c;
            r.cost = cost;
            std::memcpy(r.airway, edge.airway, 6);
            r.mea = edge.mea;
        }
        if (open == -1) {
            s.why = why_no_path(s);
            return VOR_NO_PATH;
        }
        // The cheapest open vertex; a later one wins only when strictly cheaper, so the
        // vertex opened last wins among equals.
        float best = NO_CANDIDATE;
        int16_t chosen = -1, chosen_prev = -1;
        for (int16_t v = open, prev = -1; v != -1; prev = v, v = t[v].next_open) {
            if (t[v].cost < best) {
                best = t[v].cost;
                chosen = v;
                chosen_prev = prev;
            }
        }
        if (chosen == -1) {
            s.why = why_no_path(s);
            return VOR_NO_PATH;
        }
        if (chosen_prev == -1)
            open = t[chosen].next_open;
        else
            t[chosen_prev].next_open = t[chosen].next_open;
        t[chosen].state = VOR_CLOSED;
        c = chosen;
    }
    vor_vertex_count = static_cast<int16_t>(s.count);
    return VOR_OK;
}

int32_t vor_route_path_length(const vor_route_state& s) {
    int32_t k = 0;
    for (int16_t v = s.tables.vertices[1].predecessor; v > 0 && k < s.count;
         v = s.tables.vertices[v].predecessor)
        ++k;
    return k;
}

std::vector<vor_chain_fix> vor_route_chain(const vor_route_state& s) {
    const vor_vertex* t = s.tables.vertices;
    std::vector<vor_chain_fix> back;
    const int32_t k = vor_route_path_length(s);
    for (int16_t v = 1; v > 0 && int32_t(back.size()) <= k; v = t[v].predecessor) {
        vor_chain_fix f{};
        f.rec_ptr = t[v].rec_ptr;
        std::memcpy(f.airway, t[v].airway, 6);
        f.mea = t[v].mea;
        back.push_back(f);
    }
    return {back.rbegin(), back.rend()};
}

std::vector<vor_chain_fix> vor_chain_strip(const std::vector<vor_chain_fix>& chain,
                                           bool keep_mea_changes) {
    std::vector<vor_chain_fix> kept;
    for (vor_chain_fix f : chain) {
        // The last kept fix is needed only where the airway turns into another (a
        // direct leg counts as its own), or, when asked, where the MEA changes.
        // Dropped, its leg's MEA joins this one's, the higher of the two counting.
        if (!kept.empty() && !same_airway(f.airway, VIA_DIRECT) &&
            same_airway(kept.back().airway, f.airway) &&
            !(keep_mea_changes && kept.back().mea != f.mea)) {
            f.mea = std::max(f.mea, kept.back().mea);
            kept.pop_back();
        }
        kept.push_back(f);
    }
    return kept;
}

int16_t vor_route_construct(vor_route_state& s, int32_t* inserted) {
    if (inserted) *inserted = 0;
    // The chain in a table of its own; when it does not fit, stripped to the fixes where
    // the airway or its MEA changes, then to those where the airway changes.
    std::vector<vor_chain_fix> chain = vor_route_chain(s);
    const int32_t room = ROUTE_CAPACITY - route_count;
    if (int32_t(chain.size()) - 1 > room) chain = vor_chain_strip(chain, true);
    if (int32_t(chain.size()) - 1 > room) chain = vor_chain_strip(chain, false);
    if (chain.empty() || int32_t(chain.size()) - 1 > room) return VOR_ROUTE_FULL;
    const std::size_t k = chain.size() - 1;  // fixes between the ends
    // Every record is read before anything changes, so that a failed read leaves the
    // route as it was.
    std::vector<nav_record> records(k);
    for (std::size_t j = 0; j < k; ++j)
        if (read_fix(records[j], chain[j].rec_ptr) != 0) return VOR_NO_RECORD;
    const int a = s.start;
    char end_via[6];
    std::memcpy(end_via, route_wpt[a + 1].via, 6);
    const int16_t end_mea = route_wpt[a + 1].mea;
    std::memcpy(route_wpt[a + 1].via, chain[k].airway, 6);
    route_wpt[a + 1].mea = chain[k].mea;
    // Walking back from the destination and inserting each fix right after the start
    // leaves them in flying order.
    for (std::size_t n = 0; n < k; ++n) {
        const std::size_t j = k - 1 - n;
        if (route_insert_fix(records[j], a, chain[j].rec_ptr) != 0) {
            for (std::size_t undo = 0; undo < n; ++undo) route_delete_waypoint(a + 1);
            std::memcpy(route_wpt[a + 1].via, end_via, 6);
            route_wpt[a + 1].mea = end_mea;
            return VOR_ROUTE_FULL;
        }
        std::memcpy(route_wpt[a + 1].via, chain[j].airway, 6);
        route_wpt[a + 1].mea = chain[j].mea;
        route_side[a + 1].flags |= SIDE_INSERTED;
    }
    if (inserted) *inserted = int32_t(k);
    return VOR_OK;
}
