// The Ctrl-Break flag and its signal.
#include "platform/break.h"

volatile std::sig_atomic_t break_flag = 0;

void break_install(void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, nullptr);
}
