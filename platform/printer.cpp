// The printer pipe.
#include "platform/printer.h"

#include <sys/wait.h>

#include <cstdlib>

namespace {
std::FILE* pipe_stream = nullptr;
}

std::FILE* printer_stream() {
    if (!pipe_stream) {
        const char* command = std::getenv("PRINTER");
        if (!command || !*command) command = "lp";
        std::fflush(nullptr);
        pipe_stream = ::popen(command, "w");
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
