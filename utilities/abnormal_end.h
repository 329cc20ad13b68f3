// Abnormal end of a utility program.
//
// The utilities end abnormally the way the run-time library's abort() did: the text
// "Abnormal program termination" on the error stream and exit status 3. What the
// program printed before is flushed first, so the message that explains the end is
// not lost with the buffer.
#pragma once

#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void abnormal_end() {
    std::fflush(stdout);
    std::fputs("Abnormal program termination\n", stderr);
    std::fflush(stderr);
    std::_Exit(3);
}
