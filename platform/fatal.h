// The ways out of a program. Every one first runs the registered restore hooks (the
// terminal presenter registers the one that gives the terminal back in its normal
// mode), so that messages written afterwards stand on the user's own screen. Programs
// without a screen register nothing and so never link the terminal.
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

// Registers `hook` to run before every exit of this header (once each, in the order
// registered; registering the same hook twice keeps one).
void exit_add_restore_hook(void (*hook)());

// Runs the restore hooks, for an end that does not go through sys_exit (abort).
void exit_run_restore_hooks();

// Runs the restore hooks, writes `message` (if not null) on standard output, flushes and
// ends the program with `status`.
[[noreturn]] void sys_exit(int status, const char* message = nullptr);

// The run-time's abnormal end: the restore hooks, then `reason` and "Abnormal program
// termination" on the error output, and exit status 3.
[[noreturn]] void sys_abnormal_end(const char* reason);

// For tests: exits throw program_exit instead of ending the process.
void exit_throw_on(bool on);
