// Running a utility program from a test.
//
// Each test works in a directory of its own made with mkdtemp and removed afterwards,
// so tests run in parallel without sharing paths. A program runs with that directory as
// its current directory, NAV_FILES as given (unset when empty), TZ=UTC0 so that times
// print alike everywhere, its standard input from
// the given text, and its standard output and error captured in full. A file-size limit
// (bytes, with SIGXFSZ ignored, so that a write past it fails as on a full disk) may be
// set for the run.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/common/temp_dir.h"

namespace program_run {

using test_common::read_file;
using test_common::temp_dir;
using test_common::write_file;

inline bool file_exists(const std::string& path) {
    return std::filesystem::exists(path);
}

struct result {
    int status = -1;  // exit status; 128 + signal number when killed by a signal
    std::string out;
    std::string err;
};

// Runs ZELM_BIN_DIR/<program> in `dir`.
inline result run(const std::string& program, const std::string& dir,
                  const std::vector<std::string>& args = {}, const std::string& input = "",
                  const std::string& nav_files = "", long file_size_limit = -1,
                  const std::vector<std::string>& env = {}) {
    const std::string in_path = dir + "/.stdin", out_path = dir + "/.stdout",
                      err_path = dir + "/.stderr";
    write_file(in_path, input);
    const std::string exe = std::string(ZELM_BIN_DIR) + "/" + program;

    std::vector<std::string> argv_text{exe};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(120);
        const int in = open(in_path.c_str(), O_RDONLY);
        const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0) _exit(121);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        setenv("TZ", "UTC0", 1);
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        if (file_size_limit >= 0) {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit lim{static_cast<rlim_t>(file_size_limit),
                             static_cast<rlim_t>(file_size_limit)};
            setrlimit(RLIMIT_FSIZE, &lim);
        }
        if (nav_files.empty())
            unsetenv("NAV_FILES");
        else
            setenv("NAV_FILES", nav_files.c_str(), 1);
        execv(exe.c_str(), argv.data());
        _exit(122);
    }
    result r;
    int wstatus = 0;
    if (pid > 0 && waitpid(pid, &wstatus, 0) == pid)
        r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    r.out = read_file(out_path);
    r.err = read_file(err_path);
    std::filesystem::remove(in_path);
    std::filesystem::remove(out_path);
    std::filesystem::remove(err_path);
    return r;
}

}  // namespace program_run
