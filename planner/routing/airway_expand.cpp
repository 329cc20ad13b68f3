// Expansion of a route leg along its airway, and the expand command (Alt-E).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "navdb/navdb.h"
#include "planner/flight/navlog.h"
#include "planner/routing/airway.h"
#include "planner/state/route_table.h"

int16_t awy_insert_node(const awy_node& node, int a) {
    nav_record rec{};
    if (node.is_header() || ap_read_ptr(rec, node.ptr) != 0) return 1;
    if (route_insert_fix(rec, a, node.ptr) != 0) return 1;
    std::memcpy(route_wpt[a + 1].via, route_wpt[a + 2].via, sizeof route_wpt[a + 1].via);
    route_side[a + 1].flags |= SIDE_INSERTED;
    return 0;
}

// The MEA of flying segment `seg` (the segment from node seg to seg + 1) in the
// direction given; 0 when the node cannot be read.
static int16_t segment_mea(int32_t seg, bool forward) {
    awy_node node;
    if (!awy_read_node(node, seg)) return 0;
    return static_cast<int16_t>(forward ? node.mea_fwd : node.mea_rev);
}

int16_t awy_expand(int a) {
    if (a < 0 || a + 1 >= route_count) return AWY_FAILED;
    char name[AWY_NAME_LEN];
    std::memcpy(name, route_wpt[a + 1].via, AWY_NAME_LEN);
    if (std::memcmp(name, VIA_DIRECT, 3) == 0) return AWY_DIRECT;
    const int16_t start = awy_point_node(name, a);
    if (start == 0) return AWY_NO_START;
    const int16_t end = awy_point_node(name, a + 1);
    if (end == 0) return AWY_NO_END;
    // The membership test compares 5 characters of the name: two airways alike in
    // those are different airways, and no segment leads from one to the other.
    if (awy_header_of(start) != awy_header_of(end)) return AWY_NO_END;
    // The same fix at both ends has no segment to fly.
    if (start == end) return AWY_EXPANDED;

    const bool forward = start < end;
    awy_node last;  // the segment that touches the end fix
    if (!awy_read_node(last, forward ? end - 1 : end)) return AWY_FAILED;
    if (last.gap) {
        route_delete_waypoint(a + 1);
        return AWY_GAP;
    }
    const int between = std::abs(end - start) - 1;
    if (route_count + between > ROUTE_CAPACITY) return AWY_ROUTE_FULL;

    // Each fix goes in right after entry a, so inserting from the end fix backwards
    // leaves them in flying order. The MEA of a leg belongs to the entry it ends at;
    // flown backwards, a segment's reverse MEA stands in its lower-numbered node.
    for (int step = 0; step < between; ++step) {
        const int32_t k = forward ? end - 1 - step : end + 1 + step;
        awy_node node;
        if (!awy_read_node(node, k) || awy_insert_node(node, a) != 0) {
            for (int undo = 0; undo < step; ++undo) route_delete_waypoint(a + 1);
            return AWY_FAILED;
        }
        route_wpt[a + 2].mea = segment_mea(forward ? k : k - 1, forward);
    }
    route_wpt[a + 1].mea = segment_mea(forward ? start : start - 1, forward);
    return AWY_EXPANDED;
}

const char* awy_expand_message(int16_t code) {
    switch (code) {
        case AWY_EXPANDED:
            return "";
        case AWY_DIRECT:
            return "Route is direct";
        case AWY_NO_START:
            return "Start wpt not on airway";
        case AWY_NO_END:
            return "End wpt not on airway";
        case AWY_GAP:
            return "Gap in airway";
        case AWY_ROUTE_FULL:
            return ROUTE_FULL_MESSAGE;
        default:
            return "Unknown error in awy_expand";
    }
}
