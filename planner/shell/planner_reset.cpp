// Every module's reset, in one place.
#include "planner/shell/planner_reset.h"

#include "formats/config.h"
#include "navdb/index.h"
#include "navdb/navdb.h"
#include "planner/commands/dos_shell.h"
#include "planner/commands/duat_command.h"
#include "planner/commands/ots_scan.h"
#include "planner/dbmaint/fixmaint.h"
#include "planner/flight/aircraft.h"
#include "planner/flight/wb_session.h"
#include "planner/flight/winds_forecast.h"
#include "planner/route/display.h"
#include "planner/route/entry.h"
#include "planner/route/route_history.h"
#include "planner/route/route_recovery.h"
#include "planner/routing/airway.h"
#include "planner/routing/vor_route.h"
#include "planner/screen/message.h"
#include "planner/screen/status.h"
#include "planner/screen/window.h"
#include "planner/shell/startup.h"
#include "planner/state/route_table.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/video.h"

// Puts the modules back one after another by calling each one's own reset, keeping no state
// itself. The database and airway resets come first, then windows, keyboard and video, then
// configuration and flight state, and last the route, its commands and its history. A module that
// gains state needs its reset called from here, or that state carries over into the next test.
void planner_reset() {
    awy_reset();
    ap_reset();
    ix_pool_reset();
    // Must do the work on the windows itself, because `startup_reset` below only nulls its window
    // pointers.
    win_reset();
    key_script_reset();
    video_reset();
    config_reset();
    startup_reset();  // the flight parameters and directories too
    winds_forecast_clear();
    status_reset();
    wb_session_reset();
    aircraft_reset();
    route_reset();
    route_display_reset();
    entry_reset();
    vor_router_reset();
    ots_scan_reset();
    fix_maintenance_reset();
    duat_command_reset();
    dos_shell_reset();
    history_reset();
    recovery_reset();
    later_boxes_reset();
}
