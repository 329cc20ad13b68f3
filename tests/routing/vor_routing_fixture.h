// The VOR router on the bundled sample database: the database and its airway files
// open, shipped configuration, a route of database fixes, the router's tables from plain
// vectors; and an independent model of the candidate graph with a brute-force shortest
// path, against which the router's chains are checked.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "formats/config.h"
#include "geo/geodesy.h"
#include "navdb/navdb.h"
#include "navdb/path.h"
#include "planner/flight/aircraft.h"
#include "planner/route/display.h"
#include "planner/routing/airway.h"
#include "planner/routing/vor_route.h"
#include "planner/screen/window.h"
#include "planner/shell/startup.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/video.h"
#include "tests/common/route_idents.h"
#include "tests/common/sample_session.h"

class VorRouting : public SampleRoutingTest {
  protected:
    VorRouting() : SampleRoutingTest(true) {}
    static void route_of(std::initializer_list<const char*> ids) {
        route_reset();
        for (const char* id : ids) add(id);
    }

    // Loads and searches the leg from entry `start` with tables of `capacity` vertices,
    // at the altitude the route was entered at and with `config_`.
    int16_t load(int start = 0, int32_t capacity = VOR_MAX_VERTICES) {
        vertices_.assign(capacity, vor_vertex{});
        map_.assign(AWY_PTS_ENTRIES, -1);
        state_ = vor_route_state{};
        state_.tables = {vertices_.data(), capacity, map_.data()};
        flight_params_state flight;
        flight.operating_altitude = operating_altitude;
        return vor_route_load(state_, {route_table, flight, config_}, start);
    }
    int16_t search(int start = 0, int32_t capacity = VOR_MAX_VERTICES) {
        int16_t loaded = load(start, capacity);
        if (loaded != VOR_OK) return loaded;
        return vor_route_search(state_);
    }

    // The vertices of the path found, start to destination.
    std::vector<int16_t> path() const {
        std::vector<int16_t> back;
        for (int16_t v = 1; v != -1 && back.size() <= vertices_.size();
             v = vertices_[v].predecessor)
            back.push_back(v);
        return {back.rbegin(), back.rend()};
    }

    static std::vector<std::string> idents() { return test_common::route_idents(); }
    static std::string trimmed(const char* field, int width) {
        std::string s(field, width);
        return s.erase(s.find_last_not_of(' ') + 1);
    }

    config_block config_ = CONFIG_DEFAULTS;
    std::vector<vor_vertex> vertices_;
    std::vector<int16_t> map_;
    vor_route_state state_;
};

// The candidate graph of a loaded leg written down once more from the routing rules,
// independently of the router's enumerator: nodes are the loaded vertices and every
// airway fix reachable inside the box; the shortest distances come from Bellman-Ford
// relaxation over every edge until nothing changes.
class candidate_graph {
  public:
    struct node {
        int32_t lat, lon;
        char type[3];
        int16_t ptr;
    };
    struct edge {
        int from, to;
        double length;
        std::string airway;
        int mea;
    };

    // Builds the graph of the leg loaded in `s` at its altitude and the configuration.
    explicit candidate_graph(const vor_route_state& s)
        : altitude_(s.altitude), box_(s.box), config_(s.config) {
        const vor_vertex* t = s.tables.vertices;
        for (int32_t v = 0; v < s.direct_limit; ++v) {
            node n{t[v].lat, t[v].lon, {}, t[v].rec_ptr};
            std::memcpy(n.type, t[v].type, 3);
            add_node(n);
        }
        direct_limit_ = s.direct_limit;
        // Every node's edges; airway fixes found on the way become nodes and are
        // expanded in turn.
        for (std::size_t u = 0; u < nodes_.size(); ++u) expand(static_cast<int>(u));
    }

    const std::vector<node>& nodes() const { return nodes_; }
    const std::vector<edge>& edges() const { return edges_; }

    // The node of a record pointer (the ends by their index), -1 when none.
    int node_of_ptr(int16_t ptr) const {
        auto it = by_ptr_.find(ptr);
        return it == by_ptr_.end() ? -1 : it->second;
    }

    // The edge from u to v on `airway` with the least length, else the least of all, or
    // null.
    const edge* find_edge(int u, int v, const std::string& airway = "") const {
        const edge* best = nullptr;
        for (const edge& e : edges_) {
            if (e.from != u || e.to != v) continue;
            const bool on = e.airway == airway, best_on = best && best->airway == airway;
            if (!best || (on && !best_on) || (on == best_on && e.length < best->length)) best = &e;
        }
        return best;
    }

    // The length of the shortest path from node 0 to node 1 (infinity when none).
    double shortest() const {
        std::vector<double> dist(nodes_.size(), INFINITY);
        dist[0] = 0;
        for (std::size_t round = 0; round < nodes_.size(); ++round) {
            bool changed = false;
            for (const edge& e : edges_) {
                if (e.from == 1) continue;  // the search ends at the destination
                if (dist[e.from] + e.length < dist[e.to] - 1e-9) {
                    dist[e.to] = dist[e.from] + e.length;
                    changed = true;
                }
            }
            if (!changed) break;
        }
        return dist[1];
    }

  private:
    double range(const node& n, uint16_t h) const {
        return config_.strict_vor_service
                   ? router_service_range(n.type, h, config_.autoroute_use_maa != 0)
                   : service_range(0, n.type, h);
    }

    int add_node(const node& n) {
        nodes_.push_back(n);
        const int index = static_cast<int>(nodes_.size()) - 1;
        if (n.ptr >= 0) by_ptr_[n.ptr] = index;
        return index;
    }

    // The node of an airway fix, made when it is first reached; -1 when the fix is
    // unusable or (with the sanity check) outside the box.
    int airway_node(int16_t ptr) {
        int known = node_of_ptr(ptr);
        if (known >= 0) return known;
        nav_record rec{};
        if (ap_read_ptr(rec, ptr) != 0 || rec.status == 'd') return -1;
        if ((rec.fac[0] == 'V' || rec.fac[0] == 'N') &&
            (rec.flags & (NAV_FLAG_OTS_I | NAV_FLAG_OTS_II)))
            return -1;
        if (config_.autoroute_sanity && !box_.contains(rec.lat, rec.lon)) return -1;
        node n{rec.lat, rec.lon, {}, ptr};
        std::memcpy(n.type, rec.fac, 3);
        return add_node(n);
    }

    void expand(int u) {
        const node here = nodes_[u];
        double d = range(here, altitude_);
        if (u == 0 && here.type[0] == 'V') d = std::max(d, 40.0);
        const uint16_t ae = here.type[0] == 'A' ? std::min<uint16_t>(altitude_, 4000) : altitude_;
        if (here.type[0] != 'X' && here.type[0] != 'P') {
            for (int i = 1; i < direct_limit_; ++i) {
                if (i == u) continue;
                const node& there = nodes_[i];
                if (!config_.ar_use_vors) {
                    // Other navaids only from a start that is not a VOR; the
                    // destination from any vertex within reach.
                    if (u != 0 && i > 1) break;
                    if (u == 0 && nodes_[0].type[0] == 'V') break;
                }
                if (ae > 18000 && i > 1 && there.type[2] != 'H') continue;
                const double e = range(there, ae);
                if (e == 0 && i != 1) continue;
                const double l = gc_distance(here.lat, here.lon, there.lat, there.lon);
                if (l > d + e) continue;
                if (i == 1 && l > config_.max_to_dest && l > std::max(d, e)) continue;
                edges_.push_back({u, i, l, "D->   ", 0});
                // A destination within reach is the vertex's only way on, but for an
                // airway into a VOR destination.
                if (i == 1 && there.type[0] != 'V') return;
                if (i == 1) break;
            }
        }
        if (!config_.ar_use_airways) return;
        const int a100 = altitude_ / 100;
        auto usable = [&](const awy_node& seg, int mea) {
            return !seg.gap && mea <= a100 && (!config_.autoroute_use_maa || seg.maa >= a100);
        };
        for (int16_t k = awy_pts_entry(here.ptr); k > 0;) {
            awy_node fix, header;
            ASSERT_TRUE(awy_read_node(fix, k));
            awy_read_node(header, k - fix.position);
            const std::string name(header.name, 6);
            awy_node next, prev;
            if (!fix.is_last() && usable(fix, fix.mea_fwd) && awy_read_node(next, k + 1)) {
                int v = airway_node(next.ptr);
                if (v >= 0) edges_.push_back({u, v, double(fix.length), name, fix.mea_fwd});
            }
            if (awy_read_node(prev, k - 1) && !prev.is_header() && usable(prev, prev.mea_rev)) {
                int v = airway_node(prev.ptr);
                if (v >= 0) edges_.push_back({u, v, double(prev.length), name, prev.mea_rev});
            }
            k = fix.next;
        }
    }

    uint16_t altitude_;
    vor_box box_;
    config_block config_;
    int direct_limit_ = 0;
    std::vector<node> nodes_;
    std::vector<edge> edges_;
    std::map<int16_t, int> by_ptr_;
};
