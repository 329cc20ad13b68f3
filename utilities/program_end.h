// The ways a utility program ends when it cannot go on.
//
// abnormal_end is the run-time library's abort(), as the messages of the original
// programs expect it: "Abnormal program termination" on the error stream and exit
// status 3. stop_program is the ordinary stop for a condition the program reports in
// its own words: the message on a line of its own on the error stream and exit status
// 1. Both flush what the program printed before, so nothing it said is lost.
// output_checked gives the status a program ends with once its output is checked.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

[[noreturn]] inline void abnormal_end() {
    std::fflush(stdout);
    std::fputs("Abnormal program termination\n", stderr);
    std::fflush(stderr);
    std::_Exit(3);
}

[[noreturn]] inline void stop_program(const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "\n%s\n", message.c_str());
    std::exit(1);
}

// The exit status once standard output is flushed: a report that did not reach its file
// (a full disk under a redirection) is a failure, said on the error stream.
inline int output_checked(int status) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "\ncannot write the standard output: %s\n", std::strerror(errno));
        return status == 0 ? 1 : status;
    }
    return status;
}

// "<what> <path>: <the system's text for errno>".
inline std::string system_error_text(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}
