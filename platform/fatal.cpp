// Program exits that give the terminal back first.
#include "platform/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/terminal.h"

namespace {
bool throw_exits = false;
}

program_exit::program_exit(int s)
    : std::runtime_error("program ended with exit status " + std::to_string(s)), status(s) {}

void sys_exit(int status, const char* message) {
    term_stop();
    if (message) std::fputs(message, stdout);
    std::fflush(stdout);
    if (throw_exits) throw program_exit(status);
    std::exit(status);
}

void exit_throw_on(bool on) {
    throw_exits = on;
}
