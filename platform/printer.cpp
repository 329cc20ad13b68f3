// The printer pipe.
#include "platform/printer.h"

#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace {
std::FILE* pipe_stream = nullptr;
}

std::FILE* printer_stream() {
    if (!pipe_stream) {
        const char* command = std::getenv("PRINTER");
        if (!command || !*command) command = "lp";
        std::fflush(nullptr);
        // What the command says ("request id is ...", "not found") would land on the
        // planner's screen: it goes nowhere, and a failure is known by the exit status.
        std::string line = std::string("exec >/dev/null 2>&1\n") + command;
        pipe_stream = ::popen(line.c_str(), "w");
    }
    return pipe_stream;
}

int printer_close() {
    if (!pipe_stream) return -1;
    int status = ::pclose(pipe_stream);
    pipe_stream = nullptr;
    if (status == -1 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}
