// The Ctrl-Break flag. Ctrl-C in the terminal raises SIGINT; the handler the planner
// installs (on_break) does nothing but set `break_flag` to 1. Long operations clear
// the flag before they start and poll it between steps.
#pragma once

#include <csignal>

extern volatile std::sig_atomic_t break_flag;

// Installs `handler` for SIGINT (the handler stays installed after each signal; system
// calls interrupted by it are restarted).
void break_install(void (*handler)(int));
