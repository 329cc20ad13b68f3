// The planner in a real terminal: a tmux server of the test's own runs a plain shell in
// a pane of a given size; keys go in with send-keys, the screen comes back with
// capture-pane. Each test gets its own server (its socket named after the test's fresh
// directory) and that directory, removed afterwards, so tests can run in parallel.
//
// Nothing here sleeps for a fixed time and hopes: every wait polls the screen until what
// it waits for stands there, with a deadline long enough for a heavily loaded machine
// (a passing test never waits that long). A screen reaches the terminal in pieces, top
// to bottom, so a wait also lets the screen settle before it returns, and a test that
// checks rows below the text it waited for waits for the check itself (`wait_until`).
// Teardown ends the server and waits until the shell and the planner are gone before it
// removes the directory they work in.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "tests/common/shell_command.h"
#include "tests/common/temp_dir.h"

class TmuxSession : public testing::Test {
  protected:
    using Screen = std::vector<std::string>;
    using Clock = std::chrono::steady_clock;

    // The longest any wait lasts before the test gives up.
    static constexpr std::chrono::seconds patience{30};

    void SetUp() override {
        if (run("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
        char dir[] = "/tmp/zelm_tmux_XXXXXX";
        ASSERT_NE(::mkdtemp(dir), nullptr);
        work = dir;
        // The directory's random part makes the name unique on this machine, also against
        // other checkouts running the same test at the same time.
        std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
        test = test.substr(0, 40);
        std::replace_if(
            test.begin(), test.end(),
            [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        socket = "zelm_test_" + test + "_" + work.substr(work.rfind('_') + 1);
    }

    void TearDown() override {
        if (!socket.empty()) {
            // The pane's processes, found before the server ends them.
            std::vector<pid_t> ending = process_tree(pane_pid);
            if (server_pid > 0) ending.push_back(server_pid);
            run(tmux() + " kill-server 2>/dev/null");
            auto deadline = Clock::now() + std::chrono::seconds(10);
            while (Clock::now() < deadline &&
                   std::any_of(ending.begin(), ending.end(), [](pid_t p) { return alive(p); }))
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // A server that has ended leaves its socket file behind.
            if (!socket_path.empty()) ::unlink(socket_path.c_str());
        }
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
        run_status(command, out);
        return out;
    }
    // Runs a shell command, its output into `out`; returns its exit status (-1 when it
    // could not run or did not exit normally).
    static int run_status(const std::string& command, std::string& out) {
        int status = -1;
        out = test_common::shell_output(command, status);
        return status;
    }

    std::string tmux() const { return "tmux -L " + socket + " -f /dev/null"; }

    // A plain shell in a pane of the given size, NAV_FILES and AIRWAY_FILES on `work`;
    // returns once its prompt stands. The shell keeps no history file: one written as it
    // ends would race with the removal of `work`.
    void start(int columns, int lines) {
        const std::string command = tmux() + " new-session -d -x " + std::to_string(columns) +
                                    " -y " + std::to_string(lines) + " -c " + work +
                                    " 'env -i PATH=/usr/bin:/bin HOME=" + work +
                                    " HISTFILE= NAV_FILES=" + work + "/ AIRWAY_FILES=" + work +
                                    "/ TERM=screen PS1=\"$ \" bash --norc --noprofile' 2>&1";
        // A server start on a loaded machine may fail now and then; a failed one is ended
        // before the next try so that only one session exists.
        std::string out;
        bool started = false;
        for (int attempt = 0; attempt < 3 && !started; ++attempt) {
            if (attempt > 0) {
                run(tmux() + " kill-server 2>/dev/null");
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
            started = run_status(command, out) == 0;
        }
        ASSERT_TRUE(started) << "tmux new-session: " << out;
        std::istringstream ids(
            run(tmux() + " display-message -p '#{pid} #{pane_pid} #{socket_path}'"));
        ids >> server_pid >> pane_pid >> socket_path;
        ASSERT_TRUE(wait_for("$")) << dump(screen());
    }

    // Types `text` literally; presses a key by its tmux name ("F1", "Down", "M-x").
    void type(const std::string& text) { run(tmux() + " send-keys -l '" + text + "'"); }
    void key(const std::string& name) { run(tmux() + " send-keys " + name); }

    // The pane's lines, trailing blanks cut. A capture that fails (the server busy
    // starting) is tried again a few times.
    Screen screen() {
        std::string out;
        for (int i = 0; i < 10 && run_status(tmux() + " capture-pane -p", out) != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Screen lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Screen row `r` (from 0), empty when the pane has no such line.
    std::string row(int r) {
        auto lines = screen();
        return r >= 0 && r < int(lines.size()) ? lines[r] : std::string();
    }
    // The screen as one text, a line feed after every line, for failure messages and
    // searches across lines.
    static std::string dump(const Screen& lines) {
        std::string all;
        for (const auto& line : lines) all += line + "\n";
        return all;
    }

    bool shows(const std::string& text) { return contains(screen(), text); }
    static bool contains(const Screen& lines, const std::string& text) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    }

    // Waits until some line holds `text`, or until none does; then lets the screen settle.
    bool wait_for(const std::string& text) {
        return wait_until([&](const Screen& s) { return contains(s, text); });
    }
    bool wait_gone(const std::string& text) {
        return wait_until([&](const Screen& s) { return !contains(s, text); });
    }

    // Waits until `check` holds for the screen, then until the screen stops changing;
    // false when `check` did not hold within `patience`. `last_screen` is the screen
    // the wait ended on, for the test's checks and failure messages.
    bool wait_until(const std::function<bool(const Screen&)>& check) {
        const auto deadline = Clock::now() + patience;
        for (;;) {
            last_screen = screen();
            if (check(last_screen)) break;
            if (Clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        settle();
        return true;
    }

    // Waits until two captures 100 ms apart are the same (at most 3 s, for a screen
    // that keeps changing) and leaves that screen in `last_screen`.
    void settle() {
        const auto deadline = Clock::now() + std::chrono::seconds(3);
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            Screen now = screen();
            bool same = now == last_screen;
            last_screen = std::move(now);
            if (same || Clock::now() >= deadline) return;
        }
    }

    // Starts the planner from the shell; when it ends, its exit status follows on a line
    // of its own ("zelm-status=0").
    void run_zelm() {
        type(zelm + "; echo zelm-status=$?");
        key("Enter");
    }
    // Waits until the planner's whole 80 x 25 screen is up: row 25, the key bar's bottom
    // frame, is the last it paints, and it is complete once its right corner stands.
    bool wait_planner_screen() {
        return wait_until([](const Screen& s) {
            return s.size() >= 25 && s[24].rfind("╚", 0) == 0 && glyphs(s[24]) == 80 &&
                   s[24].compare(s[24].size() - 3, 3, "╝") == 0;
        });
    }
    // The planner on a copy of the sample database in a 100 x 30 pane, its whole screen up.
    void start_sample_planner() {
        std::filesystem::copy(ZELM_SAMPLE_DB, work, std::filesystem::copy_options::recursive);
        start(100, 30);
        run_zelm();
        ASSERT_TRUE(wait_planner_screen()) << dump(last_screen);
    }
    // Types one entry and Enter, then waits until `next` (the next prompt) stands there.
    void enter(const std::string& text, const std::string& next) {
        type(text);
        key("Enter");
        ASSERT_TRUE(wait_for(next)) << text << " then " << next << "\n" << dump(screen());
    }
    // Alt-X; a changed route is given up at the planner's question. Returns once the
    // planner has ended or asked (false when neither happened within `patience`).
    bool quit_planner() {
        key("M-x");
        bool asked = false;
        bool over = wait_until([&](const Screen& s) {
            asked = contains(s, "Route changed. Save it?");
            return asked || contains(s, "zelm-status=");
        });
        if (over && asked) {
            type("n");
            key("Enter");
        }
        return over;
    }
    // Waits until the planner has ended and the shell has printed its exit status and
    // the next prompt; returns that status, -1 when that did not happen within `patience`.
    int wait_exit_status() {
        int status = -1;
        bool ended = wait_until([&](const Screen& s) {
            for (size_t i = 0; i < s.size(); ++i) {
                int n;
                char rest;
                if (std::sscanf(s[i].c_str(), "zelm-status=%d%c", &n, &rest) == 1 &&
                    prompt_last(s, i)) {
                    status = n;
                    return true;
                }
            }
            return false;
        });
        return ended ? status : -1;
    }
    // Waits until a line that is exactly `line` is followed by the shell's prompt with
    // nothing typed, the last line shown: the shell has run the command to its end.
    bool wait_prompt_after(const std::string& line) {
        return wait_until([&](const Screen& s) {
            for (size_t i = 0; i < s.size(); ++i)
                if (s[i] == line && prompt_last(s, i)) return true;
            return false;
        });
    }

    static std::string read_file(const std::string& path) { return test_common::read_file(path); }

    // The process the pane's shell runs in the foreground (the planner), 0 when none:
    // this session's own, never another test's.
    pid_t pane_child() {
        std::string text = read_file("/proc/" + std::to_string(pane_pid) + "/task/" +
                                     std::to_string(pane_pid) + "/children");
        return text.empty() ? 0 : pid_t(std::stol(text));
    }

    std::string work;
    std::string socket;
    const std::string zelm = std::string(ZELM_BIN_DIR) + "/zelm";
    Screen last_screen;

  private:
    // Characters in a UTF-8 line.
    static size_t glyphs(const std::string& line) {
        return size_t(std::count_if(line.begin(), line.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        }));
    }
    // True when the last line that is not empty comes after line `i` and is the bare
    // prompt (capture-pane cuts its trailing blank).
    static bool prompt_last(const Screen& s, size_t i) {
        size_t last = s.size();
        while (last > 0 && s[last - 1].empty()) --last;
        return last > i + 1 && s[last - 1] == "$";
    }

    // A process's /proc stat line; empty when the process has gone (also while it is
    // being read, which a stream would report by throwing).
    static std::string proc_stat(const std::string& path) {
        std::string text;
        if (std::FILE* f = std::fopen(path.c_str(), "r")) {
            char buf[512];
            size_t n = std::fread(buf, 1, sizeof buf, f);
            if (!std::ferror(f)) text.assign(buf, n);
            std::fclose(f);
        }
        return text;
    }
    // Whether process `pid` still runs (a zombie has ended).
    static bool alive(pid_t pid) {
        std::string text = proc_stat("/proc/" + std::to_string(pid) + "/stat");
        size_t paren = text.rfind(')');
        if (paren == std::string::npos || paren + 2 >= text.size()) return false;
        char state = text[paren + 2];
        return state != 'Z' && state != 'X';
    }
    // `root` and every process below it.
    static std::vector<pid_t> process_tree(pid_t root) {
        std::vector<pid_t> tree;
        if (root <= 0) return tree;
        std::vector<std::pair<pid_t, pid_t>> parents;  // (pid, parent)
        std::error_code error;
        for (std::filesystem::directory_iterator entry("/proc", error), end; !error && entry != end;
             entry.increment(error)) {
            const std::string name = entry->path().filename();
            if (name.find_first_not_of("0123456789") != std::string::npos) continue;
            std::string text = proc_stat(entry->path() / "stat");
            size_t paren = text.rfind(')');
            if (paren == std::string::npos) continue;
            char state;
            pid_t parent = 0;
            if (std::sscanf(text.c_str() + paren + 1, " %c %d", &state, &parent) == 2)
                parents.emplace_back(pid_t(std::stoi(name)), parent);
        }
        tree.push_back(root);
        for (size_t i = 0; i < tree.size(); ++i)
            for (const auto& [pid, parent] : parents)
                if (parent == tree[i]) tree.push_back(pid);
        return tree;
    }

    pid_t server_pid = 0;
    pid_t pane_pid = 0;
    std::string socket_path;
};
