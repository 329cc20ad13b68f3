// The planner: brings the terminal and the screen up, opens the database and runs
// until Alt-X.
#include "planner/shell/startup.h"
#include "platform/terminal.h"

int main(int, char** argv) {
  term_start();
  startup(argv[0]);
  startup_database();
  // CALL SITE: main_loop() takes over here once the key loop exists.
  wait_for_exit();
}
