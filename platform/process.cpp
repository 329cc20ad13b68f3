// Outside programs through /bin/sh.
#include "platform/process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// The terminal's hand-over, when a presenter has registered one.
struct process_state {
    void (*suspend)() = nullptr;
    void (*resume)() = nullptr;
};
process_state process;

// Runs argv with the terminal handed over; the exit status or -1.
int run(const char* const argv[]) {
    // Copied before suspend runs, so a registration changed meanwhile cannot alter which resume
    // ends this call.
    auto resume = process.resume;
    if (process.suspend) process.suspend();
    // Pushes out buffered output before the program starts, so that it precedes the program's own.
    std::fflush(nullptr);
    int result = -1;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::execvp(argv[0], const_cast<char* const*>(argv));
        // Reached only when execvp fails; _Exit skips the atexit handlers inherited from the
        // parent, and the caller gets 127, not -1.
        std::_Exit(127);
    }
    if (pid > 0) {
        int status;
        pid_t r;
        do r = ::waitpid(pid, &status, 0);
        while (r == -1 && errno == EINTR);
        // A program killed by a signal has no exit status and leaves -1.
        if (r == pid && WIFEXITED(status)) result = WEXITSTATUS(status);
    }
    if (resume) resume();
    return result;
}

}  // namespace

void process_set_handover(void (*suspend)(), void (*resume)()) {
    process.suspend = suspend;
    process.resume = resume;
}

std::string shell_quote(std::string_view word) {
    std::string quoted = "'";
    for (char c : word) {
        // Closes the quotes, adds an escaped quote and reopens them: it's becomes 'it'\''s'. An
        // empty word still yields ''.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    quoted += '\'';
    return quoted;
}

int run_command_line(const std::string& command_line) {
    const char* argv[] = {"/bin/sh", "-c", command_line.c_str(), nullptr};
    return run(argv);
}

int run_program(std::string_view program, std::initializer_list<std::string_view> data_args) {
    std::string line(program);
    // Program "ls -l" with argument "a b" gives ls -l 'a b'.
    for (auto arg : data_args) line += ' ' + shell_quote(arg);
    return run_command_line(line);
}

int run_shell() {
    const char* shell = std::getenv("SHELL");
    // An empty SHELL counts as unset.
    if (!shell || !*shell) shell = "/bin/sh";
    const char* argv[] = {shell, nullptr};
    return run(argv);
}
