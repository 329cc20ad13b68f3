// The search commands.
#include "planner/commands/search_commands.h"

#include <algorithm>
#include <cstring>

#include "planner/dbmaint/search.h"
#include "planner/route/entry.h"
#include "planner/screen/input.h"
#include "planner/state/route_table.h"

namespace {

// Set when the search went to add a record: the route's computed points are gone then,
// and the log must be made again even when the table had no room for the record.
bool added = false;

// Callback handed to the searches, run when a found record is to be added to the route.
void add_after_cursor(const nav_record& rec, int16_t rec_ptr) {
    added = true;
    route_remove_computed();
    // Removing computed points can leave the cursor index past the end: with cursor 5 and 4 points
    // left the record goes after index 3. An empty route gives -1, so it becomes the first point.
    const int after = route_count > 0 ? std::min<int>(route_cursor, route_count - 1) : -1;
    if (entry_insert_fix(rec, after, rec_ptr) != 0) return;
    // The new point stands at after + 1, so its follower is at after + 2: inserted after index 1,
    // it is 2 and waypoint 3 becomes direct. At the end of the route there is no follower to
    // change.
    if (after + 2 < route_count) std::memcpy(route_wpt[after + 2].via, VIA_DIRECT, 6);
    route_recompute_legs();
}

cmd_result search(const char* classes) {
    // The flag outlives a command, so without this reset an earlier addition would make a
    // fruitless search report CMD_DONE.
    added = false;
    name_search(classes, add_after_cursor);
    return added ? CMD_DONE : CMD_UNCHANGED;
}

cmd_result airport_search() {
    return search("A");
}
cmd_result vor_search() {
    return search("V");
}
cmd_result ndb_search() {
    return search("N");
}
cmd_result search_all() {
    return search("ANV");
}
cmd_result search_menu() {
    // The menu bypasses `search`, so it has to reset and test the flag itself.
    added = false;
    search_menu_popup(add_after_cursor);
    return added ? CMD_DONE : CMD_UNCHANGED;
}

}  // namespace

const cmd_entry cmd_airport_search = {
    .name = "airport-search",
    .keys = {0, 0},
    .label = "Airport search",
    .exec = airport_search,
    .flags = CMD_CHANGES_ROUTE,
};
const cmd_entry cmd_vor_search = {
    .name = "vor-search",
    .keys = {0, 0},
    .label = "VOR search",
    .exec = vor_search,
    .flags = CMD_CHANGES_ROUTE,
};
const cmd_entry cmd_ndb_search = {
    .name = "ndb-search",
    .keys = {0, 0},
    .label = "NDB search",
    .exec = ndb_search,
    .flags = CMD_CHANGES_ROUTE,
};
const cmd_entry cmd_search_all = {
    .name = "search-all",
    .keys = {0, 0},
    .label = "Search all",
    .exec = search_all,
    .flags = CMD_CHANGES_ROUTE,
};
const cmd_entry cmd_search_menu = {
    .name = "search-menu",
    .keys = {KEY_ALT_F, 0},
    .label = nullptr,
    .exec = search_menu,
    .flags = CMD_CHANGES_ROUTE,
};
