// The VOR router's load, neighbour enumeration, search and construction.
#include "planner/routing/vor_route.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "formats/config.h"
#include "geo/geodesy.h"
#include "navdb/navdb.h"
#include "navdb/record.h"
#include "planner/routing/airway.h"
#include "planner/state/route_table.h"
#include "platform/break.h"

vor_router_state vor_router;

void vor_router_reset() {
    vor_router = {};
}

namespace {

enum : int16_t { MODE_INITIAL = 0, MODE_DIRECT = 1, MODE_AIRWAY = 2, MODE_DONE = 3 };

// The scan for the cheapest open vertex starts from this: no candidate yet.
constexpr float NO_CANDIDATE = 1.0e16f;

constexpr uint8_t OUT_OF_SERVICE = NAV_FLAG_OTS_I | NAV_FLAG_OTS_II;

// Deleted, or a navaid marked out of service (the flag bits mean other things on
// intersections).
bool unusable(const nav_record& rec) {
    if (rec.status == 'd') return true;
    return (rec.fac[0] == 'V' || rec.fac[0] == 'N') && (rec.flags & OUT_OF_SERVICE) != 0;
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
    if (ap_read_ptr(rec, ptr) != 0 || unusable(rec)) return -1;
    if (autoroute_sanity && !s.box.contains(rec.lat, rec.lon)) return -1;
    if (s.count >= s.tables.capacity) {
        s.refused_fix = true;
        return -1;
    }
    const int16_t v = static_cast<int16_t>(s.count++);
    set_vertex(s.tables.vertices[v], rec.fac, rec.lat, rec.lon, ptr);
    s.tables.map[ptr] = v;
    if (show_vertex_count && s.hooks.vertex_added)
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
bool segment_usable(const awy_node& seg, uint16_t mea, int a100) {
    if (seg.gap || mea > a100) return false;
    return !autoroute_use_maa || seg.maa >= a100;
}

// The direct phase: the next candidate within reach, or false when the phase is over.
bool next_direct(vor_route_state& s, vor_neighbours& n, vor_edge& edge) {
    const vor_vertex* t = s.tables.vertices;
    const int16_t c = n.vertex;
    const vor_vertex& here = t[c];
    while (n.next_direct < s.direct_limit) {
        const int32_t i = n.next_direct++;
        if (!ar_use_vors) {
            // Direct legs only leave a start that is not a VOR and reach a
            // destination that is not one.
            if (c != 0 && i > 1) return false;
            if (c == 0 && t[0].type[0] == 'V') return false;
            if (i == 1 && t[1].type[0] == 'V') continue;
        }
        if (i == c || i == here.predecessor) continue;
        if (n.edge_altitude > VOR_HIGH_ALTITUDE && i > 1 && t[i].type[2] != 'H') continue;
        const double e = vor_route_range(t[i].type, n.edge_altitude);
        if (e == 0 && i != 1) continue;
        const float length = gc_distance(here.lat, here.lon, t[i].lat, t[i].lon);
        if (length > n.radius + e) continue;
        if (i == 1) {
            if (length > max_to_dest) continue;
            // The destination within reach ends the vertex's enumeration.
            n.mode = MODE_DONE;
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
            if (!n.fix.is_last() && segment_usable(n.fix, n.fix.mea_fwd, a100) &&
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
                segment_usable(prev, prev.mea_rev, a100)) {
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

double vor_route_range(const char type[3], uint16_t altitude) {
    if (strict_vor_service) return router_service_range(type, altitude, autoroute_use_maa != 0);
    return service_range(0, type, altitude);
}

int16_t vor_route_load(vor_route_state& s, int start, uint16_t altitude) {
    s.count = 0;
    s.direct_limit = 0;
    s.refused_fix = false;
    s.expanded = 0;
    s.altitude = altitude;
    s.start = start;
    if (start < 0 || start + 1 >= route_count) return VOR_NO_LEG;
    if (s.tables.capacity < 2) return VOR_TABLE_FULL;
    const waypoint& from = route_wpt[start];
    const waypoint& to = route_wpt[start + 1];
    s.box = vor_route_box(from.lat, from.lon, to.lat, to.lon);
    std::fill(s.tables.map, s.tables.map + AWY_PTS_ENTRIES, int16_t(-1));

    for (int end = 0; end < 2; ++end) {
        const waypoint& w = end == 0 ? from : to;
        const int16_t ptr = route_side[start + end].rec_ptr;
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
        if (e.fac[0] == 'N' && !ar_use_ndbs && awy_pts_entry(ptr) == -1) continue;
        if (e.fac[1] == ' ') continue;
        if (e.lat < lat_lo || e.lat > lat_hi || e.lon < lon_lo || e.lon > lon_hi) continue;
        nav_record rec{};
        if (ap_read_ptr(rec, ptr) != 0 || unusable(rec)) continue;
        if (route_has_ident(rec.ident)) continue;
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
    n.radius = vor_route_range(v.type, s.altitude);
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
        n.mode = ar_use_airways ? MODE_AIRWAY : MODE_DONE;
        const int16_t head = awy_pts_entry(s.tables.vertices[n.vertex].rec_ptr);
        if (n.mode == MODE_AIRWAY && head > 0 && awy_read_node(n.fix, head) && !n.fix.is_header())
            n.node = head;
        n.steps = 1;
    }
    if (n.mode == MODE_AIRWAY && next_airway(s, n, edge)) return true;
    n.mode = MODE_DONE;
    return false;
}

int16_t vor_route_search(vor_route_state& s) {
    vor_vertex* t = s.tables.vertices;
    for (int32_t v = 1; v < s.tables.capacity; ++v) t[v].state = VOR_UNVISITED;
    t[0].state = VOR_CLOSED;
    t[0].cost = 0;
    t[0].predecessor = -1;
    int16_t open = -1;  // head of the open list
    int16_t c = 0;
    s.expanded = 0;
    break_flag = 0;
    while (c != 1) {
        if (break_flag) return VOR_BROKEN;
        ++s.expanded;
        vor_neighbours n;
        vor_neighbours_begin(s, n, c);
        vor_edge edge;
        while (vor_neighbours_next(s, n, edge)) {
            vor_vertex& r = t[edge.to];
            const float cost = t[c].cost + edge.length;
            if (r.state == VOR_CLOSED) continue;
            if (r.state == VOR_OPEN && !(cost < r.cost)) continue;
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
        if (open == -1) return VOR_NO_PATH;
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
        if (chosen == -1) return VOR_NO_PATH;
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

int16_t vor_route_construct(vor_route_state& s, int32_t* inserted) {
    if (inserted) *inserted = 0;
    const vor_vertex* t = s.tables.vertices;
    const int32_t k = vor_route_path_length(s);
    if (route_count + k > ROUTE_CAPACITY) return VOR_ROUTE_FULL;
    // Every record is read before anything changes, so that a failed read leaves the
    // route as it was.
    std::vector<nav_record> records;
    std::vector<int16_t> vertices;
    for (int16_t v = t[1].predecessor; v > 0 && int32_t(vertices.size()) < k;
         v = t[v].predecessor) {
        nav_record rec{};
        if (ap_read_ptr(rec, t[v].rec_ptr) != 0) return VOR_NO_RECORD;
        records.push_back(rec);
        vertices.push_back(v);
    }
    const int a = s.start;
    char end_via[6];
    std::memcpy(end_via, route_wpt[a + 1].via, 6);
    const int16_t end_mea = route_wpt[a + 1].mea;
    std::memcpy(route_wpt[a + 1].via, t[1].airway, 6);
    route_wpt[a + 1].mea = t[1].mea;
    // Walking back from the destination and inserting each fix right after the start
    // leaves them in flying order.
    for (std::size_t j = 0; j < vertices.size(); ++j) {
        const vor_vertex& v = t[vertices[j]];
        if (route_insert_fix(records[j], a, v.rec_ptr) != 0) {
            for (std::size_t undo = 0; undo < j; ++undo) route_delete_waypoint(a + 1);
            std::memcpy(route_wpt[a + 1].via, end_via, 6);
            route_wpt[a + 1].mea = end_mea;
            return VOR_ROUTE_FULL;
        }
        std::memcpy(route_wpt[a + 1].via, v.airway, 6);
        route_wpt[a + 1].mea = v.mea;
        route_side[a + 1].flags |= SIDE_INSERTED;
    }
    if (inserted) *inserted = k;
    return VOR_OK;
}
