// A full disk, for the length of a scope: while a `file_size_limit` lives, a write that
// would take any file of this process past `bytes` fails with EFBIG (SIGXFSZ is ignored,
// so the write fails instead of ending the process), as a write to a full disk does.
// Only the soft limit is lowered, so that the old one comes back with the object; the
// limit is lifted before a child program is run, which would inherit it.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace test_common {

class file_size_limit {
  public:
    explicit file_size_limit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit lowered{bytes, old_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~file_size_limit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }
    file_size_limit(const file_size_limit&) = delete;
    file_size_limit& operator=(const file_size_limit&) = delete;

  private:
    rlimit old_{};
    void (*old_handler_)(int) = SIG_DFL;
};

}  // namespace test_common
