// The ways out of a program. Every one gives the terminal back in its normal mode
// before anything else (the presenter of terminal.h), so that messages written
// afterwards stand on the user's own screen.
//
// Tests run whole programs in-process: after `exit_throw_on(true)` the exits throw
// `program_exit` with the status instead of ending the process (the message is still
// written first).
#pragma once

#include <stdexcept>

struct program_exit : std::runtime_error {
    int status;
    explicit program_exit(int status);
};

// Restores the terminal, writes `message` (if not null) on standard output, flushes and
// ends the program with `status`.
[[noreturn]] void sys_exit(int status, const char* message = nullptr);

// For tests: exits throw program_exit instead of ending the process.
void exit_throw_on(bool on);
