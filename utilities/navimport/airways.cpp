// airways.cpp - airway segments chained into the three airway tables.
//
// The published segments of an airway come in no particular order, and an airway may
// have breaks or spurs. Each airway's segments form a graph whose vertices are record
// pointers; it is laid out as a sequence of trails. A trail starts at a vertex of odd
// remaining degree (an end of the airway) when there is one, else anywhere on a loop,
// and follows unused segments until none is left at its vertex. Consecutive trails are
// separated by the gap flag on the last node of the earlier one. Every choice goes by
// input order, so the same data always gives the same files.
#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "utilities/navimport/import.h"

namespace {

struct trail {
    std::vector<int16_t> ptrs;             // vertices in route order
    std::vector<const awy_segment*> segs;  // segs[i] joins ptrs[i] and ptrs[i + 1]
};

std::vector<trail> chain_airway(const std::vector<const awy_segment*>& segs) {
    std::unordered_map<int16_t, std::vector<size_t>> at;  // segments at each vertex
    for (size_t i = 0; i < segs.size(); ++i) {
        at[segs[i]->ptr1].push_back(i);
        at[segs[i]->ptr2].push_back(i);
    }
    std::vector<char> used(segs.size(), 0);
    auto degree = [&](int16_t v) {
        long d = 0;
        for (size_t i : at[v]) d += !used[i];
        return d;
    };
    std::vector<trail> trails;
    size_t first = 0;  // the first unused segment
    for (;;) {
        while (first < segs.size() && used[first]) ++first;
        if (first == segs.size()) break;
        // The start: the first odd vertex of an unused segment, else this segment's end.
        int16_t start = segs[first]->ptr1;
        bool found = false;
        for (size_t i = first; i < segs.size() && !found; ++i) {
            if (used[i]) continue;
            for (int16_t v : {segs[i]->ptr1, segs[i]->ptr2}) {
                if (degree(v) % 2 == 1) {
                    start = v;
                    found = true;
                    break;
                }
            }
        }
        trail t;
        t.ptrs.push_back(start);
        int16_t cur = start;
        for (;;) {
            const std::vector<size_t>& here = at[cur];
            auto next = std::find_if(here.begin(), here.end(), [&](size_t i) { return !used[i]; });
            if (next == here.end()) break;
            used[*next] = 1;
            const awy_segment* s = segs[*next];
            cur = s->ptr1 == cur ? s->ptr2 : s->ptr1;
            t.ptrs.push_back(cur);
            t.segs.push_back(s);
        }
        trails.push_back(std::move(t));
    }
    return trails;
}

}  // namespace

awy_files awy_build(std::vector<awy_segment> segments, std::vector<std::string>* too_long) {
    // Airways in byte order of their padded names; within one, segments in input order,
    // each pair of records once.
    std::sort(segments.begin(), segments.end(),
              [](const awy_segment& a, const awy_segment& b) { return a.order < b.order; });
    std::map<std::string, std::vector<const awy_segment*>> by_name;
    std::map<std::string, std::set<std::pair<int16_t, int16_t>>> pairs;
    for (const awy_segment& s : segments) {
        if (s.ptr1 == s.ptr2) continue;
        std::string key = awy_pad_name(s.name);
        auto pair = std::minmax(s.ptr1, s.ptr2);
        if (!pairs[key].insert({pair.first, pair.second}).second) continue;
        by_name[key].push_back(&s);
    }

    awy_files files;
    files.nodes.push_back(awy_node{});  // node 0, the filler
    for (const auto& [key, segs] : by_name) {
        std::vector<trail> trails = chain_airway(segs);
        size_t fixes = 0;
        for (const trail& t : trails) fixes += t.ptrs.size();
        if (fixes > static_cast<size_t>(AWY_POSITION_MAX)) {
            too_long->push_back(awy_node_name(awy_header_node(key)));
            continue;
        }
        const size_t header = files.nodes.size();
        files.names.push_back(static_cast<int16_t>(header));
        files.nodes.push_back(awy_header_node(key));
        for (size_t ti = 0; ti < trails.size(); ++ti) {
            const trail& t = trails[ti];
            for (size_t i = 0; i < t.ptrs.size(); ++i) {
                awy_node node;
                node.ptr = t.ptrs[i];
                node.position = static_cast<uint16_t>(files.nodes.size() - header);
                if (i < t.segs.size()) {
                    // The trail may run a segment from its second record to its first.
                    const awy_segment* s = t.segs[i];
                    bool along = s->ptr1 == t.ptrs[i];
                    node.mea_fwd = along ? s->mea_fwd : s->mea_rev;
                    node.mea_rev = along ? s->mea_rev : s->mea_fwd;
                    node.maa = s->maa;
                    node.length = s->length;
                } else if (ti + 1 < trails.size()) {
                    node.gap = true;
                }
                files.nodes.push_back(node);
            }
        }
        files.nodes.back().flags |= AWY_FLAG_LAST;
    }

    // Fix-to-airway chains in ascending node order.
    files.pts.assign(AWY_PTS_ENTRIES, -1);
    if (files.nodes.size() <= static_cast<size_t>(AWY_MAX_NODES)) {
        std::vector<int16_t> tail(AWY_PTS_ENTRIES, -1);
        for (size_t k = 1; k < files.nodes.size(); ++k) {
            awy_node& node = files.nodes[k];
            if (node.is_header() || node.ptr < 0 || node.ptr >= AWY_PTS_ENTRIES) continue;
            if (tail[node.ptr] == -1) {
                files.pts[node.ptr] = static_cast<int16_t>(k);
            } else {
                files.nodes[tail[node.ptr]].next = static_cast<int16_t>(k);
            }
            tail[node.ptr] = static_cast<int16_t>(k);
        }
    }
    return files;
}
