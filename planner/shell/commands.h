// The planner's command tables: the list of command entries whose keys are the hot
// keys of the key loop and of the main menu, and the main menu tree that "/" opens.
// Each command's entry lives in the file that implements it (planner/commands/); this
// module only lists and arranges them, so that a key and its menu entry always run the
// same command.
#pragma once

#include "planner/screen/menu.h"

// The commands with their hot keys, in the order of the key table, ended by a null.
extern const cmd_entry* const command_list[];

// The main menu ("Airway operations" ... "Quit"), ended by an empty text.
extern const menu_item main_menu[];
