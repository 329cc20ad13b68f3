// Hot-key lists and pop-up menus.
//
// The key loop and the menus know commands (planner/screen/command.h) only through two
// kinds of tables:
//   - a command list: entries, ended by a null; the keys of an entry are its hot keys;
//   - a menu table: rows of (text, submenu, command), ended by a row whose text is
//     empty. A row has either a submenu or a command. The first character of a text is
//     its selection letter.
//
// `run_menu` is general: other modules use it for menus of their own.
#pragma once

#include <cstdint>

#include "planner/screen/command.h"

// A command list: entries ended by a null.
using cmd_list = const cmd_entry* const*;

struct menu_item {
    const char* text;          // "" ends the table
    const menu_item* submenu;  // null for a command row
    const cmd_entry* cmd;      // null for a submenu row
};

// Shows `items` as a pop-up menu in a double frame whose top-left corner is at screen
// (column, row), 1-based, and lets the user choose:
//   Up / Down      move the bar (no wrap at either end)
//   Enter          open the item's submenu one column right and one row down, or
//                  choose its command
//   Esc            leave this menu; returns null
//   a hot key      (when `hot_keys` is not null) closes the menu and returns its command
//   a letter       the first item with that initial (any case), as Enter; when its
//                  submenu is left with Esc the next item with that initial is tried,
//                  and when none is left the key beeps
// Any other key beeps. Every menu window on the way back is closed before the command
// is returned, so the caller runs it on the screen as it was before the menu.
const cmd_entry* run_menu(int column, int row, const menu_item* items, cmd_list hot_keys);

// The first entry of `list` that has `key` among its keys; null when none (or no list).
const cmd_entry* find_hot_key(int key, cmd_list list);
