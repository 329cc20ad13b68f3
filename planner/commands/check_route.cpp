// The "Check route" command: the route checks as a list.
#include "planner/commands/check_route.h"

#include <string>
#include <vector>

#include "planner/flight/route_check.h"
#include "planner/screen/input.h"
#include "planner/screen/window.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"

namespace {

constexpr int LIST_LINES = 14;  // lines of warnings per page of the window

}  // namespace

const cmd_entry cmd_check_route = {
    .name = "check-route",
    .keys = {0, 0},
    .label = "Check route",
    .exec = check_route,
    .flags = CMD_CHANGES_NOTHING,
};

cmd_result check_route() {
    window* w = win_open_titled(1, 4, 18, 80, 1, 4, "Check route");
    if (!w) return CMD_UNCHANGED;
    std::vector<std::string> lines;
    // With fewer than two points there is no leg, so route_check is not called and the list holds
    // this one line.
    if (route_count < 2) {
        lines.push_back("No route to check.");
    } else {
        for (const route_warning& warning : route_check(route_table, flight_params, aircraft))
            lines.push_back(warning.text);
        // This note also makes the list non-empty, so an unset altitude can never lead to the "No
        // warnings" line, which vouches for the MEAs and the hemispheric rule.
        if (operating_altitude == 0)
            lines.push_back(
                "No cruise altitude set (Alt-A): MEAs and the hemispheric rule not checked.");
        if (lines.empty())
            lines.push_back(
                "No warnings: MEAs, the hemispheric rule and the fuel reserve "
                "are kept.");
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        win_puts(w, "\n");
        win_puts(w, lines[i].c_str());
        const bool page_full = (i + 1) % LIST_LINES == 0 && i + 1 < lines.size();
        if (page_full) {
            win_puts(w, "\n-- more --");
            // Esc ends the listing early with CMD_UNCHANGED. After the last page every key, Esc
            // included, closes the window with CMD_DONE.
            if (get_key() == KEY_ESC) {
                win_close(w);
                return CMD_UNCHANGED;
            }
            win_clear(w);
        }
    }
    win_puts(w, "\n\n---END OF CHECK---");
    get_key();
    win_close(w);
    return CMD_DONE;
}
