// The route table and its operations.
#include "planner/route/route_table.h"

#include <cstring>

// Keeps the route in two parallel arrays: route_wpt[i] and route_side[i] describe the same point,
// and the first route_count entries are in use. Opening a slot and deleting a point shift both
// arrays together, so one index serves for the pair.
waypoint route_wpt[ROUTE_CAPACITY];
side_entry route_side[ROUTE_CAPACITY];
int16_t route_count = 0;
int16_t route_cursor = 0;
char route_name[13] = "";

void route_reset() {
    for (int i = 0; i < ROUTE_CAPACITY; ++i) {
        // waypoint_blank preserves these bytes, so a full reset has to clear them itself.
        std::memset(route_wpt[i].reserved_99, 0, sizeof route_wpt[i].reserved_99);
        route_blank_waypoint(i);
    }
    route_count = 0;
    route_cursor = 0;
    route_name[0] = '\0';
}

void route_blank_waypoint(int i) {
    waypoint_blank(route_wpt[i]);
    side_entry_blank(route_side[i]);
}

int16_t route_open_slot(int after) {
    if (route_count >= ROUTE_CAPACITY) return 1;  // STUB: error box comes with input.h
    // Goes from the end down so that no entry is overwritten before it is copied. With route_count
    // 4 and after 1, entry 3 moves to 4, then 2 to 3, which frees slot 2.
    for (int k = route_count - 1; k > after; --k) {
        route_wpt[k + 1] = route_wpt[k];
        route_side[k + 1] = route_side[k];
    }
    route_blank_waypoint(after + 1);
    ++route_count;
    return 0;
}

void route_delete_waypoint(int i) {
    // The next point keeps its via only if the deleted point had the same one; otherwise its leg
    // becomes direct. This must precede the shift, which overwrites entry i.
    if (i + 1 < route_count && std::memcmp(route_wpt[i + 1].via, route_wpt[i].via, 6) != 0)
        std::memcpy(route_wpt[i + 1].via, VIA_DIRECT, 6);
    for (int k = i; k + 1 < route_count; ++k) {
        route_wpt[k] = route_wpt[k + 1];
        route_side[k] = route_side[k + 1];
    }
    --route_count;
}

int16_t route_insert_fix(const nav_record&, int, int16_t) { return 1; }  // STUB
int16_t route_finish_waypoint(int) { return 0; }                         // STUB
void route_assign_reference(int, uint16_t) {}                            // STUB
void route_recompute_legs() {}                                           // STUB
void route_remove_computed() {}                                          // STUB
int16_t route_update(int16_t, int16_t) { return 0; }                     // STUB
void route_set_leg(int) {}                                               // STUB
