// The planner: brings the terminal and the screen up, opens the database and runs
// the key loop, which ends only through the exit command.
#include "formats/version.h"
#include "planner/shell/main_loop.h"
#include "planner/shell/startup.h"
#include "platform/terminal/terminal.h"
#include "platform/usage.h"

int main(int argc, char** argv) {
    usage_check(argc, argv, 0, PROGRAM_VERSION,
                "usage: zelm\n"
                "The flight planner, full screen in the terminal, on the navigation database in\n"
                "NAV_FILES; the README lists the environment it reads.\n");
    term_start();
    startup(argv[0]);
    startup_database();
    main_loop();
}
