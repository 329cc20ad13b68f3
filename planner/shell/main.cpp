// The planner: brings the terminal and the screen up, opens the database and runs
// the key loop, which ends only through shutdown.
#include "planner/shell/main_loop.h"
#include "planner/shell/startup.h"
#include "platform/terminal/terminal.h"

int main(int, char** argv) {
    term_start();
    startup(argv[0]);
    startup_database();
    main_loop();
}
