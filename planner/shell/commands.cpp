// The planner's command tables.
#include "planner/shell/commands.h"

#include "formats/config.h"
#include "planner/commands/aircraft_command.h"
#include "planner/commands/airway_commands.h"
#include "planner/commands/airway_edit.h"
#include "planner/commands/chart_commands.h"
#include "planner/commands/check_route.h"
#include "planner/commands/closest_wx.h"
#include "planner/commands/config_command.h"
#include "planner/commands/dos_shell.h"
#include "planner/commands/duat_command.h"
#include "planner/commands/exchange_commands.h"
#include "planner/commands/exit_command.h"
#include "planner/commands/fetch_weather.h"
#include "planner/commands/fix_maintenance_command.h"
#include "planner/commands/help_screen.h"
#include "planner/commands/history_commands.h"
#include "planner/commands/kneeboard_command.h"
#include "planner/commands/ots_scan.h"
#include "planner/commands/print_commands.h"
#include "planner/commands/profile_command.h"
#include "planner/commands/questions.h"
#include "planner/commands/recalculate_command.h"
#include "planner/commands/rnav_calculation.h"
#include "planner/commands/route_entry_commands.h"
#include "planner/commands/route_file_commands.h"
#include "planner/commands/route_update.h"
#include "planner/commands/routing_commands.h"
#include "planner/commands/search_commands.h"
#include "planner/commands/show_options.h"
#include "planner/commands/toggles.h"
#include "planner/commands/waypoint_info.h"
#include "planner/commands/wb_command.h"
#include "planner/commands/winds_command.h"

// The key table, and after it the keys of the commands added to it (undo, redo, the
// search menu), which it leaves free.
const cmd_entry* const command_list[] = {
    &cmd_help,                // F1, Alt-H
    &cmd_save_route,          // F2
    &cmd_load_route,          // F3
    &cmd_vor_routing,         // F4
    &cmd_rnav_routing,        // F5
    &cmd_strip_route,         // F7
    &cmd_enter_route,         // F6
    &cmd_remove_waypoint,     // Ctrl-Y
    &cmd_fix_maintenance,     // F9
    &cmd_add_waypoint,        // F10
    &cmd_vor_routing_no_maa,  // F8
    &cmd_flight_parameters,   // Alt-A
    &cmd_recalculate,         // Alt-C
    &cmd_duat,                // Alt-D
    &cmd_dos_shell,           // Ctrl-D
    &cmd_expand_airway,       // Alt-E
    &cmd_graph_route,         // Alt-G
    &cmd_exit,                // Alt-X
    &cmd_print_plan,          // Alt-P
    &cmd_plan_to_file,        // Alt-L
    &cmd_toggle_inserted,     // Alt-M
    &cmd_waypoint_info,       // Alt-I
    &cmd_nearest_graphics,    // Alt-N
    &cmd_rnav_reference,      // Alt-R
    &cmd_toggle_slant,        // Alt-S
    &cmd_set_tas,             // Alt-T
    &cmd_update_route,        // Alt-U
    &cmd_show_options,        // Alt-O
    &cmd_toggle_verbose,      // Alt-V
    &cmd_winds,               // Alt-W
    &cmd_closest_wx_here,     // Ctrl-W
    &cmd_strip_redundant,     // Alt-Y
    &cmd_undo,                // Alt-Z
    &cmd_redo,                // Alt-Q
    &cmd_search_menu,         // Alt-F
    nullptr,
};

namespace {

// A menu row of a command under its entry's label.
constexpr menu_item row(const cmd_entry& c) {
    // The middle null is the submenu slot, since a row made here runs a command rather than
    // opening another menu. The row keeps the entry's address, so `c` must be an entry that lives
    // as long as the program; a temporary would leave the row dangling.
    return {c.label, nullptr, &c};
}
// The tables carry no length, so the empty text is what marks their end. Each table needs this as
// its last row, and no real row may have an empty label.
constexpr menu_item END = {"", nullptr, nullptr};

// Neither command is in `command_list`, so the key loop finds no hot key for them and they are run
// from this menu.
const menu_item airway_menu[] = {row(cmd_display_airway), row(cmd_fix_airway_usage), END};

const menu_item configuration_menu[] = {
    row(cmd_config_load),
    row(cmd_config_save),
    row(cmd_config_edit),
    END,
};

// One flat list despite the two columns in the source: the order is add, remove, duat, enter and
// so on. Crossings, the route check, the profile chart and weight and balance are not in
// `command_list`; the other rows also have a hot key there.
const menu_item route_menu[] = {
    row(cmd_add_waypoint),   row(cmd_remove_waypoint),
    row(cmd_duat),           row(cmd_enter_route),
    row(cmd_graph_route),    row(cmd_strip_route),
    row(cmd_vor_routing),    row(cmd_vor_routing_no_maa),
    row(cmd_rnav_routing),   row(cmd_update_route),
    row(cmd_recalculate),    row(cmd_crossings),
    row(cmd_check_route),    row(cmd_profile_chart),
    row(cmd_weight_balance), row(cmd_undo),
    row(cmd_redo),           END,
};

// The exit row is written out because its text differs from the entry's label. It points to the
// same `cmd_exit` as "Quit" in `main_menu` and Alt-X.
const menu_item file_menu[] = {
    row(cmd_load_route),
    row(cmd_save_route),
    row(cmd_fix_maintenance),
    row(cmd_dos_shell),
    {"Exit to DOS", nullptr, &cmd_exit},
    END,
};

// The airport search appears here under a text of its own and in `search_menu` under its entry's
// label; both rows hold the same entry, so a change to the command reaches both.
const menu_item miscellaneous_menu[] = {
    row(cmd_aircraft_file),
    row(cmd_rnav_reference),
    row(cmd_rnav_parameters),
    row(cmd_winds),
    row(cmd_fd_winds),
    row(cmd_show_options),
    row(cmd_ots_scan),
    row(cmd_help),
    row(cmd_set_tas),
    row(cmd_toggle_slant),
    {"Find airport using name", nullptr, &cmd_airport_search},
    END,
};

// Only the first two rows are also in `command_list` (Alt-P and Alt-L).
const menu_item print_menu[] = {
    row(cmd_print_plan),
    row(cmd_plan_to_file),
    row(cmd_top_of_page),
    row(cmd_export_plan),
    row(cmd_import_plan),
    row(cmd_print_to_pdf),
    END,
};

// Local to this file like the other submenus, so other files reach it only through `main_menu`.
const menu_item search_menu[] = {
    row(cmd_ndb_search), row(cmd_airport_search), row(cmd_vor_search), row(cmd_search_all), END,
};

// `cmd_closest_wx` is a separate entry from the `cmd_closest_wx_here` that Ctrl-W runs.
const menu_item weather_menu[] = {row(cmd_closest_wx), row(cmd_fetch_weather), END};

}  // namespace

// Each row fills either the submenu or the command: "File menu" leads on to `file_menu`, while
// "Quit" gives `cmd_exit` directly. The submenus must be defined above, as their addresses are
// taken here. The `extern` declaration in the header gives this const array external linkage.
const menu_item main_menu[] = {
    {"Airway operations", airway_menu, nullptr},
    {"Configuration", configuration_menu, nullptr},
    {"Route options", route_menu, nullptr},
    {"File menu", file_menu, nullptr},
    {"Miscellaneous", miscellaneous_menu, nullptr},
    {"Print menu", print_menu, nullptr},
    {"Search menu", search_menu, nullptr},
    {"Weather options", weather_menu, nullptr},
    {"Quit", nullptr, &cmd_exit},
    END,
};
