// The planner's command tables.
//
// Every command is bound once, in the list of bindings below; the hot-key table and the
// menus use those names, so a key and its menu entry always run the same command.
// To bind a command that is built, replace `not_available` on its line (and include its
// header).
#include "planner/shell/commands.h"

#include "formats/config.h"
#include "planner/commands/aircraft_command.h"
#include "planner/commands/airway_commands.h"
#include "planner/commands/chart_commands.h"
#include "planner/commands/check_route.h"
#include "planner/commands/closest_wx.h"
#include "planner/commands/config_command.h"
#include "planner/commands/dos_shell.h"
#include "planner/commands/duat_command.h"
#include "planner/commands/exchange_commands.h"
#include "planner/commands/fetch_weather.h"
#include "planner/commands/kneeboard_command.h"
#include "planner/commands/print_commands.h"
#include "planner/commands/profile_command.h"
#include "planner/commands/questions.h"
#include "planner/commands/rnav_calculation.h"
#include "planner/commands/route_file_commands.h"
#include "planner/commands/route_update.h"
#include "planner/commands/routing_commands.h"
#include "planner/commands/show_options.h"
#include "planner/commands/toggles.h"
#include "planner/commands/wb_command.h"
#include "planner/commands/winds_command.h"
#include "planner/dbmaint/ots_scan.h"
#include "planner/dbmaint/search.h"
#include "planner/dbmaint/wpt_info.h"
#include "planner/flight/navlog.h"
#include "planner/route/airway_edit.h"
#include "planner/route/display.h"
#include "planner/route/entry.h"
#include "planner/route/entry_maint.h"
#include "planner/routing/airway.h"
#include "planner/screen/input.h"
#include "planner/shell/config_editor.h"
#include "planner/shell/help.h"
#include "planner/shell/startup.h"
#include "planner/state/route_table.h"

namespace {

// Alt-C: the navigation log of the whole route, then the display from the top.
int16_t recalculate_route(int16_t, int16_t) {
    return navlog_compute();
}

// Bindings, one line per command.
// Shell
constexpr command cmd_help = help_screen;                 // F1, Alt-H, "Help screen"
constexpr command cmd_exit = shutdown;                    // Alt-X, "Exit to DOS", "Quit"
constexpr command cmd_toggle_verbose = toggle_verbose;    // Alt-V
constexpr command cmd_toggle_slant = toggle_slant_range;  // Alt-S, "Toggle slant range correction"
constexpr command cmd_toggle_inserted = toggle_inserted;  // Alt-M
constexpr command cmd_config_load = config_load;          // "Load configuration"
constexpr command cmd_config_save = config_save;          // "Save configuration"
constexpr command cmd_config_edit = config_edit;          // "Change configuration"
constexpr command cmd_flight_parameters = ask_flight_parameters;  // Alt-A: altitude, TAS, fuel burn
constexpr command cmd_set_tas = ask_tas_command;                  // Alt-T, "Set TAS"
constexpr command cmd_dos_shell = shell_to_dos;                   // Ctrl-D, "Goto DOS"
constexpr command cmd_show_options = show_options;                // Alt-O, "Show options"
// Route
constexpr command cmd_enter_route = enter_new_route;        // F6, "Enter new route"
constexpr command cmd_add_waypoint = insert_after_current;  // F10, "Add waypoint"
constexpr command cmd_remove_waypoint = delete_current;     // Ctrl-Y, "Remove waypoint"
constexpr command cmd_update_route = route_update;          // Alt-U, "Update route"
constexpr command cmd_save_route = route_save;              // F2, "Save route file"
constexpr command cmd_load_route = route_load_command;      // F3, "Load route file"
// Flight computations
constexpr command cmd_recalculate = recalculate_route;  // Alt-C, "Recalculate route"
constexpr command cmd_winds = enter_winds;              // Alt-W, "Enter winds"
constexpr command cmd_fd_winds = winds_from_forecast;   // "Winds from forecast"
constexpr command cmd_aircraft_file = choose_aircraft;  // "Aircraft file"
// Alt-R, "Calculate an RNAV reference"
constexpr command cmd_rnav_reference = rnav_calculation;
// Airways and routing
constexpr command cmd_expand_airway = awy_expand_command;     // Alt-E
constexpr command cmd_strip_route = awy_strip_inserted;       // F7, "Strip route"
constexpr command cmd_strip_redundant = awy_strip_redundant;  // Alt-Y
constexpr command cmd_display_airway = awy_list_fixes;        // "Display airway"
constexpr command cmd_fix_airway_usage = awy_list_airways;    // "Fix airway usage"
constexpr command cmd_vor_routing = vor_routing_command;      // F4, "VOR routing calculation"
constexpr command cmd_vor_routing_no_maa = vor_no_maa;        // F8, "VOR routing/no MAA"
constexpr command cmd_rnav_routing = rnav_waypoints;          // F5, "RNAV waypoint calculation"
constexpr command cmd_rnav_parameters = rnav_param_list;      // "Display RNAV parameter"
constexpr command cmd_crossings = crossings_command;          // "Longitudinal crossings"
constexpr command cmd_check_route = check_route;              // "Check route"
// Output
constexpr command cmd_print_plan = print_flight_plan;    // Alt-P, "Print flight plan"
constexpr command cmd_plan_to_file = plan_to_file;       // Alt-L, "Output plan to file"
constexpr command cmd_top_of_page = print_top_of_page;   // "Top-of-Page"
constexpr command cmd_export_plan = export_flight_plan;  // "Export flight plan"
constexpr command cmd_import_plan = import_flight_plan;  // "Import flight plan"
constexpr command cmd_duat = duat_access;                // Alt-D, "DUAT access"
constexpr command cmd_graph_route = graph_route;         // Alt-G, "Graph route"
constexpr command cmd_nearest_graphics = nearest_chart;  // Alt-N
// Database inquiry and maintenance
constexpr command cmd_fix_maintenance = fix_maintenance;   // F9, "File maintenance"
constexpr command cmd_waypoint_info = waypoint_info;       // Alt-I
constexpr command cmd_ots_scan = ots_scan;                 // "OTS navaid scan"
constexpr command cmd_find_airport_name = airport_search;  // "Find airport using name"
constexpr command cmd_ndb_search = ndb_search;             // "NDB search"
constexpr command cmd_airport_search = airport_search;     // "Airport search"
constexpr command cmd_vor_search = vor_search;             // "VOR search"
constexpr command cmd_search_all = search_all;             // "Search all"
// Weather stations
constexpr command cmd_closest_wx_here = closest_wx_waypoint;  // Ctrl-W: the selected waypoint
constexpr command cmd_closest_wx = closest_wx_command;        // "Closest wx reports": a typed fix

const menu_item airway_menu[] = {
    {"Display airway", nullptr, cmd_display_airway},
    {"Fix airway usage", nullptr, cmd_fix_airway_usage},
    {"", nullptr, nullptr},
};

const menu_item configuration_menu[] = {
    {"Load configuration", nullptr, cmd_config_load},
    {"Save configuration", nullptr, cmd_config_save},
    {"Change configuration", nullptr, cmd_config_edit},
    {"", nullptr, nullptr},
};

const menu_item route_menu[] = {
    {"Add waypoint", nullptr, cmd_add_waypoint},
    {"Remove waypoint", nullptr, cmd_remove_waypoint},
    {"DUAT access", nullptr, cmd_duat},
    {"Enter new route", nullptr, cmd_enter_route},
    {"Graph route", nullptr, cmd_graph_route},
    {"Strip route", nullptr, cmd_strip_route},
    {"VOR routing calculation", nullptr, cmd_vor_routing},
    {"VOR routing/no MAA", nullptr, cmd_vor_routing_no_maa},
    {"RNAV waypoint calculation", nullptr, cmd_rnav_routing},
    {"Update route", nullptr, cmd_update_route},
    {"Recalculate route", nullptr, cmd_recalculate},
    {"Longitudinal crossings", nullptr, cmd_crossings},
    {"Check route", nullptr, cmd_check_route},
    {"Vertical profile", nullptr, profile_chart},
    {"Weight and balance", nullptr, weight_balance},
    {"", nullptr, nullptr},
};

const menu_item file_menu[] = {
    {"Load route file", nullptr, cmd_load_route},
    {"Save route file", nullptr, cmd_save_route},
    {"File maintenance", nullptr, cmd_fix_maintenance},
    {"Goto DOS", nullptr, cmd_dos_shell},
    {"Exit to DOS", nullptr, cmd_exit},
    {"", nullptr, nullptr},
};

const menu_item miscellaneous_menu[] = {
    {"Aircraft file", nullptr, cmd_aircraft_file},
    {"Calculate an RNAV reference", nullptr, cmd_rnav_reference},
    {"Display RNAV parameter", nullptr, cmd_rnav_parameters},
    {"Enter winds", nullptr, cmd_winds},
    {"Winds from forecast", nullptr, cmd_fd_winds},
    {"Show options", nullptr, cmd_show_options},
    {"OTS navaid scan", nullptr, cmd_ots_scan},
    {"Help screen", nullptr, cmd_help},
    {"Set TAS", nullptr, cmd_set_tas},
    {"Toggle slant range correction", nullptr, cmd_toggle_slant},
    {"Find airport using name", nullptr, cmd_find_airport_name},
    {"", nullptr, nullptr},
};

const menu_item print_menu[] = {
    {"Print flight plan", nullptr, cmd_print_plan},
    {"Output plan to file", nullptr, cmd_plan_to_file},
    {"Top-of-Page", nullptr, cmd_top_of_page},
    {"Export flight plan", nullptr, cmd_export_plan},
    {"Import flight plan", nullptr, cmd_import_plan},
    {"Print to PDF", nullptr, print_to_pdf},
    {"", nullptr, nullptr},
};

const menu_item search_menu[] = {
    {"NDB search", nullptr, cmd_ndb_search},
    {"Airport search", nullptr, cmd_airport_search},
    {"VOR search", nullptr, cmd_vor_search},
    {"Search all", nullptr, cmd_search_all},
    {"", nullptr, nullptr},
};

const menu_item weather_menu[] = {
    {"Closest wx reports", nullptr, cmd_closest_wx},
    {"Fetch weather", nullptr, fetch_weather},
    {"", nullptr, nullptr},
};

}  // namespace

const hot_key hot_keys[] = {
    {KEY_F1, cmd_help},
    {KEY_F2, cmd_save_route},
    {KEY_F3, cmd_load_route},
    {KEY_F4, cmd_vor_routing},
    {KEY_F5, cmd_rnav_routing},
    {KEY_F7, cmd_strip_route},
    {KEY_F6, cmd_enter_route},
    {KEY_CTRL_Y, cmd_remove_waypoint},
    {KEY_F9, cmd_fix_maintenance},
    {KEY_F10, cmd_add_waypoint},
    {KEY_F8, cmd_vor_routing_no_maa},
    {KEY_ALT_A, cmd_flight_parameters},
    {KEY_ALT_C, cmd_recalculate},
    {KEY_ALT_D, cmd_duat},
    {KEY_CTRL_D, cmd_dos_shell},
    {KEY_ALT_E, cmd_expand_airway},
    {KEY_ALT_G, cmd_graph_route},
    {KEY_ALT_X, cmd_exit},
    {KEY_ALT_P, cmd_print_plan},
    {KEY_ALT_L, cmd_plan_to_file},
    {KEY_ALT_M, cmd_toggle_inserted},
    {KEY_ALT_H, cmd_help},
    {KEY_ALT_I, cmd_waypoint_info},
    {KEY_ALT_N, cmd_nearest_graphics},
    {KEY_ALT_R, cmd_rnav_reference},
    {KEY_ALT_S, cmd_toggle_slant},
    {KEY_ALT_T, cmd_set_tas},
    {KEY_ALT_U, cmd_update_route},
    {KEY_ALT_O, cmd_show_options},
    {KEY_ALT_V, cmd_toggle_verbose},
    {KEY_ALT_W, cmd_winds},
    {KEY_CTRL_W, cmd_closest_wx_here},
    {KEY_ALT_Y, cmd_strip_redundant},
    {0, nullptr},
};

const menu_item main_menu[] = {
    {"Airway operations", airway_menu, nullptr},
    {"Configuration", configuration_menu, nullptr},
    {"Route options", route_menu, nullptr},
    {"File menu", file_menu, nullptr},
    {"Miscellaneous", miscellaneous_menu, nullptr},
    {"Print menu", print_menu, nullptr},
    {"Search menu", search_menu, nullptr},
    {"Weather options", weather_menu, nullptr},
    {"Quit", nullptr, cmd_exit},
    {"", nullptr, nullptr},
};
