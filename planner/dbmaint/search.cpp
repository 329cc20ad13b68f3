// Name search: the search window and the search menu's commands.
#include "planner/dbmaint/search.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "formats/config.h"
#include "navdb/data_view.h"
#include "navdb/navdb.h"
#include "planner/screen/input.h"
#include "planner/screen/menu.h"
#include "planner/screen/window.h"
#include "platform/break.h"

namespace {

// Records listed between two continue prompts.
constexpr int PAGE_RECORDS = 9;
// Sizes the input and the pattern buffer alike, each with one more byte for the NUL.
constexpr int PATTERN_LEN = 25;

// Changes only a to z; other bytes, accented letters included, pass unchanged whatever the locale.
char capital(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The rows of the search menu: each names the classes it searches. The menu only
// chooses; the search runs with the caller's way of adding a record.
cmd_result choose_only() {
    return CMD_UNCHANGED;
}
struct search_class {
    cmd_entry entry;
    const char* classes;
};
const search_class SEARCH_CLASSES[] = {
    {{"ndb-search", {0, 0}, "NDB search", choose_only, CMD_CHANGES_NOTHING}, "N"},
    {{"airport-search", {0, 0}, "Airport search", choose_only, CMD_CHANGES_NOTHING}, "A"},
    {{"vor-search", {0, 0}, "VOR search", choose_only, CMD_CHANGES_NOTHING}, "V"},
    {{"search-all", {0, 0}, "Search all", choose_only, CMD_CHANGES_NOTHING}, "ANV"},
};
const menu_item SEARCH_MENU[] = {
    {"NDB search", nullptr, &SEARCH_CLASSES[0].entry},
    {"Airport search", nullptr, &SEARCH_CLASSES[1].entry},
    {"VOR search", nullptr, &SEARCH_CLASSES[2].entry},
    {"Search all", nullptr, &SEARCH_CLASSES[3].entry},
    {"", nullptr, nullptr},
};

}  // namespace

void name_search(const char* classes, const search_add& add) {
    window* w = win_open(1, 3, 23, 80, 1, 4);
    if (!w) return;
    if (add) win_set_title(w, SEARCH_ADD_TITLE);
    win_show(w);
    // The records of the page shown, for a digit that adds one to the route.
    std::vector<std::pair<nav_record, int16_t>> page;
    // A digit of a record on the page adds it; true when it did.
    auto take = [&](int key) {
        const int k = key - '1';
        if (!add || k < 0 || k >= int(page.size())) return false;
        add(page[std::size_t(k)].first, page[std::size_t(k)].second);
        return true;
    };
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
            if (shown % PAGE_RECORDS == 0) page.clear();
            page.emplace_back(r, ap_current_ptr());
            win_printf_long(w, "\n%5.5s %3.3s %42.42s", r.ident, r.fac, r.name);
            if (add) win_printf_long(w, "%*s<%d>", 20, "", int(page.size()));
            win_printf_long(w, "\n  %26.26s %2.2s %2.2s", r.city, r.state, r.country);
            if (++shown % PAGE_RECORDS != 0) return true;
            win_puts(w, "\nESC to exit, other to continue");
            const int key = get_key();
            escaped = key == KEY_ESC || take(key);
            return !escaped;
        });
    }
    if (!escaped) {
        win_printf_long(w, "\nChecked %d -- That's all -- any key to continue.", examined);
        take(get_key());
    }
    win_close(w);
}

void search_menu_popup(const search_add& add) {
    const cmd_entry* chosen = run_menu(8, 8, SEARCH_MENU, nullptr);
    if (!chosen) return;
    for (const search_class& c : SEARCH_CLASSES)
        if (chosen == &c.entry) name_search(c.classes, add);
}
