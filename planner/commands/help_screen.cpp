// The help screen.
#include "planner/commands/help_screen.h"

#include "planner/screen/window.h"
#include "platform/terminal/keyboard.h"

// Shows a fixed table of key descriptions in two columns and waits until a key is pending. The
// table is text only: keys are bound in each command's cmd_entry, so a changed binding needs its
// line here edited too. Position decides the column, so a line inserted near the top moves the
// last left-hand line to the right column.
const char* const help_lines[HELP_LINE_COUNT] = {
    "ALT-A Enter new altitude",
    "ALT-C Recalculate route",
    "ALT-D Go do DUAT",
    "ALT-E Expand route",
    "ALT-G Graphic route",
    "ALT-H Display this text",
    "ALT-I waypoint Info",
    "ALT-L Print flight plan to file",
    "ALT-N Nearest points graphics",
    "ALT-O Show option settings",
    "ALT-P Print flight plan",
    "ALT-R Calculate RNAV waypoint",
    "ALT-T Enter new TAS",
    "ALT-U Update route info",
    "ALT-V Verbose mode toggle",
    "ALT-W Enter winds",
    "ALT-X Exit program",
    "ALT-Y Strip airway route",
    "CTRL-D To DOS (be careful!)",
    "CTRL-Y Delete line",
    "INS   Enter this field",
    "F1    Help",
    "F2    Save route file",
    "F3    Load route file",
    "F4    Airway routing",
    "F5    Process for RNAV",
    "F6    Enter route",
    "F7    Strip RNAV points",
    "F8    Airway routing/No MAA",
    "F9    Fix file maintenance",
    "F10   Add waypoint after selected",
    "0     Normal RNAV page",
    "1     Dead reckoning page",
    "2     Name info page",
    "3     RNAV wind correction page",
    "4     Weather information page",
    "ALT-Z Undo route change",
    "ALT-Q Redo route change",
};

const cmd_entry cmd_help = {
    .name = "help",
    .keys = {KEY_F1, KEY_ALT_H},
    .label = "Help screen",
    .exec = help_screen,
    .flags = CMD_CHANGES_NOTHING,
};

cmd_result help_screen() {
    window* w = win_open_titled(5, 4, 21, 75, 0, 5, "Function keys");
    // Without a window there is nothing to read, so no key is waited for.
    if (!w) return CMD_UNCHANGED;
    for (int i = 0; i < HELP_LINE_COUNT; ++i) {
        if (i < HELP_LEFT_LINES)
            win_puts_at(w, 1, i + 1, help_lines[i]);
        else
            win_puts_at(w, HELP_RIGHT_X, i - HELP_LEFT_LINES + 1, help_lines[i]);
    }
    // The key that ends the help screen is left for the key loop.
    key_wait();
    win_close(w);
    return CMD_DONE;
}
