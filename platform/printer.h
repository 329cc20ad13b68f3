// The printer stream: a pipe to the command named by the environment variable PRINTER
// (default "lp"), run through /bin/sh -c. The pipe is opened the first time something
// is printed and closed by `printer_close`. Lines end in a plain line feed, the text
// form of this system. The command's own output and error output are discarded, so that
// nothing it says reaches the screen; its exit status tells whether it printed.
#pragma once

#include <cstdio>

// The open printer stream, opening it when needed; null when the command cannot be
// started.
std::FILE* printer_stream();
// Closes the pipe and waits for the command; its exit status, or -1 when it could not
// be run or was not open.
int printer_close();
