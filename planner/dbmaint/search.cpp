// Name search: the search window and the search menu's commands.
#include "planner/dbmaint/search.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "formats/config.h"
#include "navdb/navdb.h"
#include "planner/screen/input.h"
#include "planner/screen/menu.h"
#include "planner/screen/window.h"
#include "platform/break.h"

namespace {

// Records listed between two continue prompts.
constexpr int PAGE_RECORDS = 9;
constexpr int PATTERN_LEN = 25;

char capital(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

const menu_item SEARCH_MENU[] = {
    {"NDB search", nullptr, ndb_search},
    {"Airport search", nullptr, airport_search},
    {"VOR search", nullptr, vor_search},
    {"Search all", nullptr, search_all},
    {"", nullptr, nullptr},
};

}  // namespace

void name_search(const char* classes) {
    window* w = win_open(1, 3, 23, 80, 1, 4);
    win_show(w);
    win_puts_at(w, 1, 1, "Search argument?  ");
    char buf[PATTERN_LEN + 1] = {};
    const int n = read_field(1, 25, PATTERN_LEN, buf);
    int examined = 0;
    bool escaped = false;
    if (n >= 1) {
        char pattern[PATTERN_LEN + 1];
        for (int i = 0; i < n; ++i) pattern[i] = capital(buf[i]);
        pattern[n] = '\0';
        win_printf_long(w, "\nSearching for %s\n", pattern);
        int shown = 0;
        examined = name_search_scan(classes, pattern, [&](const nav_record& r) {
            win_printf_long(w, "\n%5.5s %3.3s %42.42s\n  %26.26s %2.2s %2.2s", r.ident, r.fac,
                            r.name, r.city, r.state, r.country);
            if (++shown % PAGE_RECORDS != 0) return true;
            win_puts(w, "\nESC to exit, other to continue");
            escaped = get_key() == KEY_ESC;
            return !escaped;
        });
    }
    if (!escaped) {
        win_printf_long(w, "\nChecked %d -- That's all -- any key to continue.", examined);
        get_key();
    }
    win_close(w);
}

int16_t airport_search(int16_t, int16_t) {
    name_search("A");
    return 0;
}
int16_t vor_search(int16_t, int16_t) {
    name_search("V");
    return 0;
}
int16_t ndb_search(int16_t, int16_t) {
    name_search("N");
    return 0;
}
int16_t search_all(int16_t, int16_t) {
    name_search("ANV");
    return 0;
}

int16_t search_menu_popup(int16_t, int16_t) {
    if (command cmd = run_menu(8, 8, SEARCH_MENU, nullptr)) cmd(0, 0);
    return 0;
}
