// The two airway listings of the "Airway operations" menu.
#pragma once

#include "planner/screen/command.h"

// "Display airway": lists the nodes of a named airway.
extern const cmd_entry cmd_display_airway;
cmd_result awy_list_fixes();
// "Fix airway usage": lists the airways through a named fix.
extern const cmd_entry cmd_fix_airway_usage;
cmd_result awy_list_airways();
