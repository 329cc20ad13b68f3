// The route table as a test compares it: the identifiers of its waypoints in order,
// blanks removed, a '*' after each inserted one; computed points are left out.
#pragma once

#include <string>
#include <vector>

#include "planner/state/route_table.h"

namespace test_common {

inline std::vector<std::string> route_idents() {
    std::vector<std::string> ids;
    for (int i = 0; i < route_count; ++i) {
        if (wpt_is_computed(route_wpt[i])) continue;
        std::string id(route_wpt[i].ident, 5);
        id.erase(id.find_last_not_of(' ') + 1);
        if (route_side[i].flags & SIDE_INSERTED) id += '*';
        ids.push_back(id);
    }
    return ids;
}

}  // namespace test_common
