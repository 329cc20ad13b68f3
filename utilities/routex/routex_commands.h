// The subcommands of routex: each is a function taking the arguments after its name and
// giving the exit status, listed in the table of routex.cpp by one line
// ({"export", routex_export}). A command in a file of its own declares its function
// here and adds its line to the table.
#pragma once

#include <string>
#include <vector>

using routex_args = std::vector<std::string>;

struct routex_command {
    const char* name;
    int (*run)(const routex_args& args);
};

// A command line routex does not know: the reason and the usage on the error stream,
// exit status 2.
[[noreturn]] void routex_usage_error(const std::string& what);

int routex_export(const routex_args& args);
int routex_import(const routex_args& args);
