// Program exits that run the restore hooks first.
#include "platform/fatal.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct exit_state {
    bool throw_exits = false;
    std::vector<void (*)()> restore_hooks;
};
exit_state exits;

}  // namespace

program_exit::program_exit(int s)
    : std::runtime_error("program ended with exit status " + std::to_string(s)), status(s) {}

void exit_add_restore_hook(void (*hook)()) {
    auto& hooks = exits.restore_hooks;
    // Compares function pointers, so a module may register its hook on each start without having
    // it run more often.
    if (std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}

void exit_run_restore_hooks() {
    for (auto hook : exits.restore_hooks) hook();
}

// Hooks run before the message is written; the throw comes last, so a test sees the same output as
// a real run.
void sys_exit(int status, const char* message) {
    exit_run_restore_hooks();
    if (message) std::fputs(message, stdout);
    std::fflush(stdout);
    if (exits.throw_exits) throw program_exit(status);
    std::exit(status);
}

void sys_abnormal_end(const char* reason) {
    exit_run_restore_hooks();
    std::fprintf(stderr, "%s\nAbnormal program termination\n", reason);
    std::fflush(stderr);
    // sys_exit runs the hooks a second time, so a hook must tolerate being called again after it
    // has done its work.
    sys_exit(3);
}

void exit_throw_on(bool on) {
    exits.throw_exits = on;
}
