// Reading the winds-aloft bulletin file.
#include "planner/flight/winds_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/files.h"

namespace {

// The reason of errno for the message: a special file is said to be one.
std::string reason() {
    if (errno == EISDIR) return "is a directory, not a forecast file";
    if (errno == ESPIPE) return "is a FIFO, socket or device, not a forecast file";
    return std::strerror(errno);
}

}  // namespace

int winds_file_read(const std::string& path, const std::string& shown, std::string& text,
                    std::string& message, const volatile std::sig_atomic_t& stop) {
    text.clear();
    const int fd = file_open_fd(path.c_str(), "r");
    if (fd < 0) {
        message = "Unable to read " + shown + ": " + reason();
        return WF_REFUSED;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        message = "Unable to read " + shown + ": " + reason();
        ::close(fd);
        return WF_REFUSED;
    }
    if (st.st_size < 0 || std::size_t(st.st_size) > WINDS_FILE_MAX) {
        message = shown + " is larger than 1 MB: no winds aloft forecast";
        ::close(fd);
        return WF_REFUSED;
    }
    // One buffer of the file's size; a file that grows while it is read is cut there.
    text.resize(std::size_t(st.st_size));
    std::size_t got = 0;
    int result = WF_OK;
    constexpr std::size_t CHUNK = 64 * 1024;
    while (got < text.size()) {
        if (stop) {
            message = "Reading " + shown + " stopped";
            result = WF_STOPPED;
            break;
        }
        const std::size_t want = std::min(CHUNK, text.size() - got);
        const ssize_t n = ::read(fd, text.data() + got, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            message = "Unable to read " + shown + ": " + reason();
            result = WF_REFUSED;
            break;
        }
        if (n == 0) break;  // the file shrank: what was there is the text
        got += std::size_t(n);
    }
    ::close(fd);
    if (result != WF_OK) {
        text.clear();
        return result;
    }
    text.resize(got);
    return WF_OK;
}
