// A shell command line run from a test: what it writes to its standard output, read to
// the end, and its exit status (-1 when it could not run or did not exit normally). The
// command line is the caller's own, made of its own paths; redirections are its to add.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace test_common {

inline std::string shell_output(const std::string& command, int& status) {
    std::string out;
    std::FILE* p = ::popen(command.c_str(), "r");
    if (p == nullptr) {
        status = -1;
        return out;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    const int rc = ::pclose(p);
    status = rc != -1 && WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

}  // namespace test_common
