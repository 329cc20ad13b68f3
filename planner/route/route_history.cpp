// Undo, redo and the route's changed mark.
#include "planner/route/route_history.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

#include "formats/route_file.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"

namespace {

struct route_state {
    route_table_state table;
    uint16_t altitude;
    float airspeed;
    float fuel_burn;
};

// Copies the table by value, so later edits to the live route cannot reach a kept step.
route_state current_state() {
    return {route_table, operating_altitude, true_airspeed, cruise_fuel_burn};
}

void put_back(const route_state& s) {
    route_table = s.table;
    operating_altitude = s.altitude;
    true_airspeed = s.airspeed;
    cruise_fuel_burn = s.fuel_burn;
}

// The route as its file holds it: what "changed" is measured on.
std::vector<uint8_t> file_image(const route_table_state& t) {
    return route_file_encode(t.wpt, t.count);
}

// The cursor is not the route: a command that only moved it leaves no step.
bool same(const route_state& a, const route_state& b) {
    return a.altitude == b.altitude && a.airspeed == b.airspeed && a.fuel_burn == b.fuel_burn &&
           std::memcmp(a.table.name, b.table.name, sizeof a.table.name) == 0 &&
           file_image(a.table) == file_image(b.table);
}

// The module's state, put back by `history_reset`.
struct history_state {
    std::deque<route_state> undo, redo;
    route_state pending{};
    bool has_pending = false;
    // Starts as the image of an empty route, so points entered before the first load or save count
    // as changed.
    std::vector<uint8_t> clean = file_image(route_table_state{});
};
history_state history;

}  // namespace

void history_before() {
    history.pending = current_state();
    history.has_pending = true;
}

// Without a pending state this does nothing, so a second call in a row records no step.
void history_after() {
    if (!history.has_pending) return;
    history.has_pending = false;
    if (same(history.pending, current_state())) return;
    history.undo.push_back(history.pending);
    // With 100 steps held, the next makes 101 and the oldest goes.
    if (history.undo.size() > std::size_t(HISTORY_DEPTH)) history.undo.pop_front();
    history.redo.clear();
}

// The current state must be saved before `put_back` overwrites it, and the step popped only after
// it was copied. Run between `history_before` and `history_after`, an undo would itself be
// recorded as a step and clear `redo`.
bool history_undo() {
    if (history.undo.empty()) return false;
    history.redo.push_back(current_state());
    put_back(history.undo.back());
    history.undo.pop_back();
    return true;
}

// Needs no depth check: undo and redo only move steps across, so after 3 undos from 100 the lists
// hold 97 and 3.
bool history_redo() {
    if (history.redo.empty()) return false;
    history.undo.push_back(current_state());
    put_back(history.redo.back());
    history.redo.pop_back();
    return true;
}

bool history_can_undo() {
    return !history.undo.empty();
}
bool history_can_redo() {
    return !history.redo.empty();
}

// The steps stay, so undoing past a save makes the route changed again.
void route_mark_clean() {
    history.clean = file_image(route_table);
}

bool route_is_changed() {
    return route_count > 0 && file_image(route_table) != history.clean;
}

// The table itself is untouched: a route still in it counts as changed afterwards, which
// `recovery_offer` relies on.
void history_reset() {
    history.undo.clear();
    history.redo.clear();
    history.has_pending = false;
    history.clean = file_image(route_table_state{});
}
