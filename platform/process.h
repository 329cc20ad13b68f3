// Outside programs. The user's command interpreter is $SHELL (default /bin/sh). A
// command line is run through /bin/sh -c; every word that comes from data (an
// identifier, a file name) is quoted with `shell_quote` first, so that nothing in the
// data can change what the command does. The terminal is handed to the program for the
// time it runs through the hand-over the presenter registers (process_set_handover).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Registers what hands the terminal to a program and takes it back (null: nothing).
void process_set_handover(void (*suspend)(), void (*resume)());

// The word in single quotes, each ' inside written as '\''.
std::string shell_quote(std::string_view word);
// `program` (used as written: it names the command) followed by each data argument
// quoted, run through /bin/sh -c. Returns the exit status, or -1 when it could not run.
int run_program(std::string_view program, std::initializer_list<std::string_view> data_args);
// A complete command line, run through /bin/sh -c as written.
int run_command_line(const std::string& command_line);
// The interactive interpreter ($SHELL, default /bin/sh) until the user leaves it.
int run_shell();
