// Every module's reset, in one place.
#include "planner/shell/planner_reset.h"

#include "formats/config.h"
#include "navdb/index.h"
#include "navdb/navdb.h"
#include "planner/commands/dos_shell.h"
#include "planner/commands/duat_command.h"
#include "planner/dbmaint/fixmaint.h"
#include "planner/dbmaint/ots_scan.h"
#include "planner/flight/aircraft.h"
#include "planner/flight/wb_session.h"
#include "planner/route/display.h"
#include "planner/route/entry.h"
#include "planner/routing/airway.h"
#include "planner/routing/vor_route.h"
#include "planner/screen/status.h"
#include "planner/screen/window.h"
#include "planner/shell/startup.h"
#include "planner/state/route_table.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/video.h"

void planner_reset() {
    awy_reset();
    ap_reset();
    ix_pool_reset();
    win_reset();
    key_script_reset();
    video_reset();
    config_reset();
    startup_reset();  // the flight parameters and directories too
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
}
