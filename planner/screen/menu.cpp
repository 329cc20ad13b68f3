// Pop-up menus and hot-key lookup.
#include "planner/screen/menu.h"

#include <algorithm>
#include <cstring>

#include "planner/screen/input.h"
#include "planner/screen/window.h"

namespace {

// Menus are drawn in a double frame in scheme 6.
constexpr int MENU_BORDER = 1;
constexpr int MENU_SCHEME = 6;

int upper(int key) {
    return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
}

// Moves the bar from item `from` to item `to` of menu window `w`.
void move_bar(window* w, int from, int to) {
    win_goto(w, 1, from + 1);
    win_lolite_line(w);
    win_goto(w, 1, to + 1);
    win_hilite_line(w);
}

}  // namespace

const cmd_entry* find_hot_key(int key, cmd_list list) {
    if (!list || key == 0) return nullptr;
    for (; *list; ++list)
        if ((*list)->has_key(key)) return *list;
    return nullptr;
}

const cmd_entry* run_menu(int column, int row, const menu_item* items, cmd_list hot_keys) {
    int n = 0;
    size_t width = 0;
    for (; items[n].text[0] != '\0'; ++n) width = std::max(width, std::strlen(items[n].text));
    if (n == 0) return nullptr;

    window* w = win_open(column, row, n + 2, int(width) + 2, MENU_BORDER, MENU_SCHEME);
    // Without memory for the window there is no menu (a null handle would mean the
    // window below).
    if (!w) return nullptr;
    win_show(w);
    for (int k = 0; k < n; ++k) win_puts_at(w, 1, k + 1, items[k].text);

    int s = 0;
    win_goto(w, 1, 1);
    win_hilite_line(w);

    // What choosing item k gives: its command, or what its submenu returns (null when
    // the submenu was left with Esc).
    auto choose = [&](int k) -> const cmd_entry* {
        if (items[k].submenu) return run_menu(column + 1, row + 1, items[k].submenu, hot_keys);
        return items[k].cmd;
    };

    for (;;) {
        int key = get_key();
        const cmd_entry* r = nullptr;
        switch (key) {
            case KEY_UP:
                if (s > 0) move_bar(w, s, s - 1), --s;
                continue;
            case KEY_DOWN:
                if (s < n - 1) move_bar(w, s, s + 1), ++s;
                continue;
            case KEY_ENTER:
                r = choose(s);
                break;
            case KEY_ESC:
                win_close(w);
                return nullptr;
            default:
                r = find_hot_key(key, hot_keys);
                if (r) break;
                for (int k = 0; k < n && !r; ++k) {
                    if (static_cast<unsigned char>(items[k].text[0]) != upper(key)) continue;
                    move_bar(w, s, k);
                    s = k;
                    r = choose(k);
                }
                if (!r) beep();
                break;
        }
        if (r) {
            win_close(w);
            return r;
        }
    }
}
