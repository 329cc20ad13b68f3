// Name search: the pattern match, the configuration's record filter, the search window
// and the search menu's commands.
#include "planner/dbmaint/search.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "navdb/data_view.h"
#include "navdb/navdb.h"
#include "planner/screen/input.h"
#include "planner/screen/menu.h"
#include "planner/screen/window.h"
#include "planner/state/config.h"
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

int name_match(const char* field, int width, const char* pattern) {
    for (int s = 0; s < width; ++s) {
        int f = s;
        const char* p = pattern;
        for (;;) {
            if (*p == '\0') return 1;
            if (*p == '*') {
                const char c = p[1];
                if (c == '\0') return 1;
                while (f < width && capital(field[f]) != c) ++f;
                // The skip never backs up: a later start would find no c either.
                if (f >= width) return 0;
                ++f;
                p += 2;
                continue;
            }
            if (f >= width) break;
            if (*p != '?' && *p != capital(field[f])) break;
            ++f;
            ++p;
        }
    }
    return 0;
}

int record_excluded(const nav_record& r) {
    switch (r.fac[0]) {
        case 'A':
            if (!(r.flags & NAV_FLAG_ILS) && ils_only_nearest) return 1;
            return min_runway != 0 && int(r.runway) <= int(min_runway) ? 1 : 0;
        case 'V':
            switch (r.fac[2]) {
                case 'T':
                    return include_tvor ? 0 : 1;
                case 'L':
                    return include_lvor ? 0 : 1;
                case 'H':
                    return include_hvor ? 0 : 1;
                default:
                    return 0;
            }
        default:
            return 0;
    }
}

int name_search_scan(const char* classes, const char* pattern,
                     const std::function<bool(const nav_record&)>& found) {
    ap_seek_nav(0);
    // Every record of the classes asked is read: from the mapped data file.
    ap_view_refresh();
    break_flag = 0;
    int examined = 0;
    const int32_t count = ap_nav_count();
    for (int32_t i = 0; i < count && !break_flag; ++i) {
        // The table is fetched each time: a span is only valid until the database changes.
        const auto table = ap_id1();
        if (static_cast<std::size_t>(i) >= table.size()) break;
        const char cls = table[static_cast<std::size_t>(i)].fac[0];
        if (cls == '\0' || std::strchr(classes, cls) == nullptr) continue;
        ++examined;
        nav_record r;
        if (ap_view_read_recno(r, i) != 0) continue;
        if (record_excluded(r)) continue;
        if (!name_match(r.name, sizeof r.name, pattern) &&
            !name_match(r.city, sizeof r.city, pattern))
            continue;
        if (!found(r)) break;
    }
    return examined;
}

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
