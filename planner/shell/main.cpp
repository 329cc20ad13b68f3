// The planner: brings the terminal and the screen up and runs until Alt-X.
#include "planner/shell/startup.h"
#include "platform/terminal.h"

int main(int, char** argv) {
  term_start();
  startup(argv[0]);
  wait_for_exit();
}
