// Handing the terminal to an outside program and taking it back.
#include "planner/commands/dos_shell.h"

#include "navdb/navdb.h"
#include "planner/routing/airway.h"
#include "planner/screen/input.h"
#include "planner/screen/window.h"
#include "platform/memory.h"
#include "platform/process.h"
#include "platform/terminal/video.h"

namespace {

// What suspend_to_dos keeps for resume_from_dos; `dos_shell_reset` puts it back.
struct dos_shell_state {
    uint8_t* planner_screen = nullptr;
    int planner_mode = VIDEO_MODE_CO80;
} dos_shell_module;

uint8_t*& planner_screen = dos_shell_module.planner_screen;
int& planner_mode = dos_shell_module.planner_mode;

}  // namespace

void dos_shell_reset() {
    far_free(planner_screen);
    dos_shell_module = {};
}

void suspend_to_dos() {
    awy_close();
    ap_close();
    planner_mode = video_mode();
    // A second suspend without a resume keeps the first save, the planner's own screen.
    if (!planner_screen) planner_screen = screen_save();
}

void resume_from_dos() {
    video_set_mode(planner_mode);
    if (planner_screen) {
        screen_restore(planner_screen);
        planner_screen = nullptr;
    }
    win_sync_cursor();
    if (ap_open(AP_MODE_FULL) != AP_OPEN_OK) error_box(ap_last_error().c_str());
    awy_open();
}

const cmd_entry cmd_dos_shell = {
    .name = "dos-shell",
    .keys = {KEY_CTRL_D, 0},
    .label = "Goto DOS",
    .exec = shell_to_dos,
    .flags = CMD_CHANGES_NOTHING,
};

cmd_result shell_to_dos() {
    suspend_to_dos();
    run_shell();
    resume_from_dos();
    return CMD_DONE;
}
