// The planner in a real terminal: a tmux server of the test's own runs a plain shell in
// a pane of a given size; keys go in with send-keys, the screen comes back with
// capture-pane. Each test gets its own socket and a fresh directory that is removed
// afterwards, so tests can run in parallel.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

class TmuxSession : public testing::Test {
 protected:
  void SetUp() override {
    if (run("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
    char dir[] = "/tmp/zelm_tmux_XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    work = dir;
    socket = "zelm_test_" + std::to_string(::getpid()) + "_" +
             testing::UnitTest::GetInstance()->current_test_info()->name();
  }
  void TearDown() override {
    if (!socket.empty()) run(tmux() + " kill-server 2>/dev/null");
    // The shell and the planner may still be writing while they end.
    for (int i = 0; i < 40 && !work.empty(); ++i) {
      std::error_code error;
      std::filesystem::remove_all(work, error);
      if (!std::filesystem::exists(work, error)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

  // Output of a shell command.
  static std::string run(const std::string& command) {
    std::string out;
    if (std::FILE* p = ::popen(command.c_str(), "r")) {
      char buf[4096];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
      ::pclose(p);
    }
    return out;
  }

  std::string tmux() const { return "tmux -L " + socket + " -f /dev/null"; }

  // A plain shell in a pane of the given size, NAV_FILES and AIRWAY_FILES on `work`.
  void start(int columns, int lines) {
    run(tmux() + " new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(lines) +
        " -c " + work + " 'env -i PATH=/usr/bin:/bin HOME=" + work + " NAV_FILES=" + work +
        "/ AIRWAY_FILES=" + work + "/ TERM=screen PS1=\"$ \" bash --norc --noprofile'");
    ASSERT_TRUE(wait_for("$"));
  }

  // Types `text` literally; presses a key by its tmux name ("F1", "Down", "M-x").
  void type(const std::string& text) { run(tmux() + " send-keys -l '" + text + "'"); }
  void key(const std::string& name) { run(tmux() + " send-keys " + name); }

  std::vector<std::string> screen() {
    std::vector<std::string> lines;
    std::istringstream in(run(tmux() + " capture-pane -p"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  bool shows(const std::string& text) {
    for (const auto& line : screen())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  // Waits up to 10 s until some line holds `text`, or until none does.
  bool wait_for(const std::string& text) { return wait_until(text, true); }
  bool wait_gone(const std::string& text) { return wait_until(text, false); }

  std::string work;
  std::string socket;
  const std::string zelm = std::string(ZELM_BIN_DIR) + "/zelm";

 private:
  bool wait_until(const std::string& text, bool present) {
    for (int i = 0; i < 200; ++i) {
      if (shows(text) == present) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
};
