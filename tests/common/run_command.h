// Commands as the key loop runs them (planner/shell/main_loop.h), for tests that drive
// one command on scripted keys.
#pragma once

#include "planner/commands/route_entry_commands.h"
#include "planner/route/route_history.h"
#include "planner/shell/main_loop.h"

namespace test_common {

// F6 on a route the test made up by hand, which counts as saved: F6 then asks nothing
// before it starts the new route.
inline void enter_route() {
    route_mark_clean();
    command_run(cmd_enter_route);
}

}  // namespace test_common
