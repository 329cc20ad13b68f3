// Reading the winds-aloft bulletin file.
#include "planner/flight/winds_file.h"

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
    switch (file_read_all(path, WINDS_FILE_MAX, text, &stop)) {
        case FILE_READ_OK:
            return WF_OK;
        case FILE_READ_TOO_LARGE:
            message = shown + " is larger than 1 MB: no winds aloft forecast";
            return WF_REFUSED;
        case FILE_READ_STOPPED:
            message = "Reading " + shown + " stopped";
            return WF_STOPPED;
        default:
            message = "Unable to read " + shown + ": " + reason();
            return WF_REFUSED;
    }
}
