// Airway expansion and strips of the route shown to the pilot.
#include "planner/commands/airway_edit.h"

#include "planner/routing/airway.h"
#include "planner/screen/input.h"
#include "planner/screen/message.h"
#include "planner/state/route_table.h"

const cmd_entry cmd_expand_airway = {
    .name = "expand-airway",
    .keys = {KEY_ALT_E, 0},
    .label = nullptr,
    .exec = awy_expand_command,
    .flags = CMD_CHANGES_ROUTE | CMD_ON_REAL_POINT,
};
const cmd_entry cmd_strip_route = {
    .name = "strip-route",
    .keys = {KEY_F7, 0},
    .label = "Strip route",
    .exec = awy_strip_inserted,
    .flags = CMD_CHANGES_ROUTE,
};
const cmd_entry cmd_strip_redundant = {
    .name = "strip-redundant",
    .keys = {KEY_ALT_Y, 0},
    .label = nullptr,
    .exec = awy_strip_redundant,
    .flags = CMD_CHANGES_ROUTE,
};

cmd_result awy_expand_command() {
    route_remove_computed();
    int16_t code = AWY_EXPANDED;
    if (route_cursor >= 0 && route_cursor + 1 < route_count) code = awy_expand(route_cursor);
    route_recompute_legs();
    // Shown over the recomputed route, so that the pilot sees what became of the leg.
    if (code != AWY_EXPANDED) error_box_later(awy_expand_message(code));
    return CMD_DONE;
}

cmd_result awy_strip_inserted() {
    awy_strip_inserted_points();
    return CMD_DONE;
}

cmd_result awy_strip_redundant() {
    awy_strip_redundant_points();
    return CMD_DONE;
}
