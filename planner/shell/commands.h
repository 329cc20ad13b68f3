// The planner's command tables: the hot keys of the key loop and the main menu tree that
// "/" opens. Both live in commands.cpp, one line per binding, so that a command is
// bound (or re-bound) by editing one line there.
//
// A command whose module is not built yet is bound to `not_available`, which says so in
// an error box and changes nothing.
#pragma once

#include <cstdint>

#include "planner/screen/menu.h"
#include "planner/screen/message.h"  // not_available

// Hot keys of the key loop and of the main menu, in table order, ended by key code 0.
extern const hot_key hot_keys[];

// The main menu ("Airway operations" ... "Quit"), ended by an empty text.
extern const menu_item main_menu[];
