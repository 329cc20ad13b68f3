// F9, "File maintenance": the maintenance window of planner/dbmaint/fixmaint.h with
// route entry's readers (planner/route/entry_maint.h).
#pragma once

#include "planner/screen/command.h"

extern const cmd_entry cmd_fix_maintenance;
