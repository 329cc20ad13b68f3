// The recovery file and its signal-time writer.
#include "planner/route/route_recovery.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "formats/route_file.h"
#include "navdb/path.h"
#include "planner/route/display.h"
#include "planner/route/route_files.h"
#include "planner/route/route_history.h"
#include "planner/screen/input.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"
#include "platform/files.h"

namespace {

constexpr std::size_t PATH_ROOM = 4096;

// The module's state. The paths live in fixed arrays, since the signal handler may use
// nothing that allocates.
struct recovery_state {
    char path[PATH_ROOM] = "";
    char temp[PATH_ROOM] = "";
    std::vector<uint8_t> written;  // the bytes in the file now; empty when there is none
    bool has_file = false;
};
recovery_state recovery;

struct sigaction previous_hup, previous_term;

// What the signal handler may know without working it out: whether the route was
// changed after the last command, and whether a command that may change it is running.
volatile std::sig_atomic_t changed_after_command = 0;
volatile std::sig_atomic_t command_running = 0;

// Only async-signal-safe calls: the route table's bytes are encoded into a static
// buffer and written through a temporary file renamed into place.
void write_at_signal() {
    static uint8_t bytes[ROUTE_FILE_COUNT_SIZE + WAYPOINT_SIZE * ROUTE_CAPACITY];
    if (recovery.path[0] == '\0' || route_count <= 0) return;
    if (!changed_after_command && !command_running) return;
    int count = route_count < 0 ? 0 : route_count > ROUTE_CAPACITY ? ROUTE_CAPACITY : route_count;
    bytes[0] = uint8_t(count & 0xFF);
    bytes[1] = uint8_t(count >> 8);
    for (int i = 0; i < count; ++i)
        waypoint_encode(route_wpt[i], bytes + ROUTE_FILE_COUNT_SIZE + WAYPOINT_SIZE * i);
    const std::size_t size = ROUTE_FILE_COUNT_SIZE + WAYPOINT_SIZE * std::size_t(count);
    ::unlink(recovery.temp);
    int fd = ::open(recovery.temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, bytes + done, size - done);
        if (n <= 0) break;
        done += std::size_t(n);
    }
    bool ok = done == size && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(recovery.temp, recovery.path) != 0) ::unlink(recovery.temp);
}

void on_end_signal(int sig) {
    write_at_signal();
    const struct sigaction& before = sig == SIGHUP ? previous_hup : previous_term;
    if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN &&
        before.sa_handler != on_end_signal) {
        before.sa_handler(sig);
    }
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

}  // namespace

std::string recovery_path() {
    return build_path(RECOVERY_NAME, route_dir, "");
}

void recovery_start() {
    const std::string path = recovery_path();
    // The temporary name is this process's own, and it is opened only when it does not
    // exist, so that nobody who may write the route folder can have the signal handler
    // write through a link of theirs.
    const std::string temp = path + "." + std::to_string(::getpid()) + ".tmp";
    if (path.size() < PATH_ROOM && temp.size() < PATH_ROOM && !temp.empty()) {
        std::memcpy(recovery.path, path.c_str(), path.size() + 1);
        std::memcpy(recovery.temp, temp.c_str(), temp.size() + 1);
    }
    static bool installed = false;
    if (installed) return;
    installed = true;
    struct sigaction action {};
    action.sa_handler = on_end_signal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGHUP, &action, &previous_hup);
    ::sigaction(SIGTERM, &action, &previous_term);
}

void recovery_command_starts() {
    command_running = 1;
}

void recovery_update() {
    const bool changed = route_is_changed();
    changed_after_command = changed;
    command_running = 0;
    if (recovery.path[0] == '\0') return;
    if (!changed) {
        if (recovery.has_file) recovery_discard();
        return;
    }
    std::vector<uint8_t> bytes = route_file_encode(route_wpt, route_count);
    if (recovery.has_file && bytes == recovery.written) return;
    std::string error;
    if (file_replace(recovery.path,
                     std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                     &error)) {
        recovery.written = std::move(bytes);
        recovery.has_file = true;
    }
}

bool recovery_offer() {
    if (recovery.path[0] == '\0') return false;
    std::vector<waypoint> wpts;
    const int result = route_file_load(recovery.path, wpts);
    if (result == RF_OPEN) return false;
    if (result != RF_OK || wpts.empty() || !ask_yes_no(RECOVERY_QUESTION)) {
        recovery_discard();
        return false;
    }
    route_install(wpts);
    route_adopt_flight_params();
    route_redraw(0);
    // The route is the one of no file: changed until the pilot saves it.
    route_name[0] = '\0';
    history_reset();
    changed_after_command = 1;
    recovery.has_file = true;
    recovery.written = route_file_encode(route_wpt, route_count);
    return true;
}

void recovery_discard() {
    if (recovery.path[0] != '\0') std::remove(recovery.path);
    recovery.has_file = false;
    recovery.written.clear();
}

void recovery_reset() {
    changed_after_command = 0;
    command_running = 0;
    recovery.path[0] = recovery.temp[0] = '\0';
    recovery.written.clear();
    recovery.has_file = false;
}
