// "Check route": lists what the route checks find wrong, leg by leg (a cruise altitude
// below the MEA or wrong for the direction of flight, a fuel total beyond the reserve),
// in a window over the route display. The same cells show in the warning colour in the
// route window; nothing here changes the route.
#pragma once

#include "planner/screen/command.h"

// Shows the list (or that the route passes every check), a page at a time; any key
// goes on, Esc leaves.
extern const cmd_entry cmd_check_route;
cmd_result check_route();
