// The two airway listings of the "Airway operations" menu: the nodes of one airway
// ("Display airway") and the airways through one fix ("Fix airway usage").
#include "planner/commands/airway_commands.h"

#include <cctype>
#include <cstring>

#include "navdb/navdb.h"
#include "planner/routing/airway.h"
#include "planner/screen/input.h"
#include "planner/screen/window.h"

namespace {

// Airways named on one line of the usage list.
constexpr int NAMES_PER_LINE = 10;

// The listing window, over the route window.
window* open_list_window(const char* title) {
    window* w = win_open_titled(1, 4, 18, 80, 1, 4, title);
    return w;
}

// Prompts and reads up to 6 characters, upper-cased and blank-padded into `text`;
// false for an empty entry, Esc or any other leaving key.
bool ask_name(window* w, const char* prompt, char text[AWY_NAME_LEN]) {
    win_puts(w, "\n");
    win_puts(w, prompt);
    int typed = read_field(0, 0, AWY_NAME_LEN, text);
    if (typed <= 0) return false;
    for (int k = 0; k < AWY_NAME_LEN; ++k)
        text[k] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[k])));
    return true;
}

int attribute(const awy_node& node) {
    return (node.flags & AWY_FLAG_ATTR) ? -1 : 0;
}

// Lists the nodes of the airway with header `head`, one line per key; false when the
// pilot left with Esc.
bool list_nodes(window* w, int16_t head) {
    awy_node node;
    awy_read_node(node, head);
    win_printf(w, "\nHeader -- %6.6s %d", node.name, attribute(node));
    if (get_key() == KEY_ESC) return false;
    for (int32_t k = head + 1;; ++k) {
        // A node file that ends, or an airway that runs into the next header without
        // its last-fix flag, ends the listing as its last fix would.
        if (!awy_read_node(node, k) || node.is_header()) break;
        nav_record rec{};
        char type = ' ';
        if (ap_read_ptr(rec, node.ptr) == 0)
            type = rec.fac[0];
        else
            std::memcpy(rec.ident, "?????", 5);
        win_printf(w, "\nData -- %5.5s %c %5u %5u %5u %4d %4d %c %d", rec.ident, type,
                   node.mea_fwd * 100u, node.mea_rev * 100u, node.maa * 100u, node.length,
                   node.position, node.gap ? 'X' : ' ', attribute(node));
        if (get_key() == KEY_ESC) return false;
        if (node.is_last()) break;
    }
    win_puts(w, "\n---LAST FIX---");
    get_key();
    return true;
}

}  // namespace

const cmd_entry cmd_display_airway = {
    .name = "display-airway",
    .keys = {0, 0},
    .label = "Display airway",
    .exec = awy_list_fixes,
    .flags = CMD_CHANGES_NOTHING,
};
const cmd_entry cmd_fix_airway_usage = {
    .name = "fix-airway-usage",
    .keys = {0, 0},
    .label = "Fix airway usage",
    .exec = awy_list_airways,
    .flags = CMD_CHANGES_NOTHING,
};

cmd_result awy_list_fixes() {
    window* w = open_list_window("List fixes on airway");
    char name[AWY_NAME_LEN];
    while (ask_name(w, "Search argument?  ", name)) {
        int16_t head = awy_find(name);
        if (head == 0)
            win_puts(w, "\nUnknown airway.");
        else
            list_nodes(w, head);
    }
    win_close(w);
    return CMD_DONE;
}

cmd_result awy_list_airways() {
    window* w = open_list_window("List airways of the which fix is a member");
    char text[AWY_NAME_LEN];
    while (ask_name(w, "ID to look for:  ", text)) {
        char ident[IDENT_LEN];
        std::memcpy(ident, text, IDENT_LEN);
        nav_record rec{};
        int found = ap_find(rec, ident);
        if (found != AP_FOUND && found != AP_DELETED) {
            win_puts(w, "\nUnknown fix");
            continue;
        }
        int16_t index = awy_pts_entry(ap_current_ptr());
        // One node per airway at most; a longer chain is a loop in a damaged file.
        for (int names = 0; index > 0 && names < AWY_MAX_NODES; ++names) {
            awy_node fix, header;
            if (!awy_read_node(fix, index) || fix.is_header()) break;
            awy_read_node(header, awy_header_of(index));
            if (names % NAMES_PER_LINE == 0) win_puts(w, "\n");
            win_printf(w, " %6.6s", header.name);
            index = fix.next;
        }
        win_puts(w, "\n---END OF LIST---");
        get_key();
    }
    win_close(w);
    return CMD_DONE;
}
