// Ending a program on a database failure.
#include "navdb/failure_end.h"

#include <cstdio>
#include <cstdlib>

#include "navdb/navdb.h"
#include "platform/fatal.h"

void ap_end_on_failure(int code) {
    if (code == AP_NO_MEMORY) {
        // std::abort runs no atexit handlers, so the hooks are called here.
        exit_run_restore_hooks();
        std::fputs(ap_last_report().c_str(), stdout);
        // Abort need not flush stdio buffers.
        std::fflush(stdout);
        std::abort();
    }
    sys_exit(1, ap_last_report().c_str());
}
