// The search menu's commands: the name searches of planner/dbmaint/search.h over the
// airports, VORs, NDBs or all three ("Find airport using name" is the airport search),
// and Alt-F, the search menu itself from the route window. A record found can be added
// to the route by its digit on the page: it goes after the waypoint under the cursor,
// as F10 would put it, and the leg back into the route becomes direct.
#pragma once

#include "planner/screen/command.h"

extern const cmd_entry cmd_airport_search;
extern const cmd_entry cmd_vor_search;
extern const cmd_entry cmd_ndb_search;
extern const cmd_entry cmd_search_all;
extern const cmd_entry cmd_search_menu;
