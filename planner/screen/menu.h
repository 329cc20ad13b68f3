// Commands, hot-key tables and pop-up menus.
//
// A command is a plain function of the module that owns it, taking two 16-bit arguments
// that every caller passes as 0 and returning a 16-bit value that nobody looks at. The
// key loop and the menus know commands only through two kinds of tables:
//   - a hot-key table: rows of (key code, command), ended by a row whose key code is 0;
//   - a menu table: rows of (text, submenu, command), ended by a row whose text is
//     empty. A row has either a submenu or a command. The first character of a text is
//     its selection letter.
//
// `run_menu` is general: other modules use it for menus of their own.
#pragma once

#include <cstdint>

using command = int16_t (*)(int16_t a, int16_t b);

struct hot_key {
    uint16_t key;  // key code (platform/terminal/keyboard.h); 0 ends the table
    command cmd;
};

struct menu_item {
    const char* text;          // "" ends the table
    const menu_item* submenu;  // null for a command row
    command cmd;               // null for a submenu row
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
command run_menu(int column, int row, const menu_item* items, const hot_key* hot_keys);

// The command of the first row of `table` whose key code is `key`; null when none.
command find_hot_key(int key, const hot_key* table);
