// Case-insensitive look-up, refusal of special files, checked closes and whole-file
// replacement.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

// Opens, reads, writes and replaces data files, and reports failures through errno, which is kept
// across clean-up so that file_error_text can put it into words. Opening goes through one routine
// that accepts regular files only; names to be read are first matched without regard to case. A
// replacement is written to a temporary file in the target's directory, synced, closed and then
// renamed over the target, so that a reader finds either the old contents or the new. A backup
// uses a hard link where it can and a copy otherwise.
bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

int kind_error(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return 0;
    return S_ISDIR(st.st_mode) ? EISDIR : ESPIPE;
}

// The open(2) flags of an fopen mode.
int open_flags(const char* mode) {
    const bool plus = std::strchr(mode, '+') != nullptr;
    if (mode[0] == 'r') return plus ? O_RDWR : O_RDONLY;
    if (mode[0] == 'w') return (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    return (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
}

// Opens without blocking (a FIFO would wait for its other end) and refuses anything but
// a regular file; the descriptor, or -1 with errno set.
int open_regular_fd(const std::string& path, const char* mode) {
    const int fd = ::open(path.c_str(), open_flags(mode) | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        // Opening a FIFO for writing without a reader fails with ENXIO: still a FIFO.
        if (errno == ENXIO) errno = ESPIPE;
        return -1;
    }
    struct stat st;
    // The check is made on the open descriptor, not on the path, so that the file examined is the
    // one that will be used.
    const int e = ::fstat(fd, &st) != 0 ? errno : kind_error(st);
    if (e != 0) {
        ::close(fd);
        errno = e;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// open_regular_fd, then hands the descriptor to a stream.
std::FILE* open_regular(const std::string& path, const char* mode) {
    const int fd = open_regular_fd(path, mode);
    if (fd < 0) return nullptr;
    std::FILE* f = ::fdopen(fd, mode);
    if (f == nullptr) {
        const int e = errno;
        ::close(fd);
        errno = e;
    }
    return f;
}

}  // namespace

// The name as given wins if it exists. Otherwise only the last component is matched without case,
// so "data/NAV.DAT" can find "data/nav.dat" but not "DATA/nav.dat". With no match the path comes
// back unchanged, and the open that follows fails with its usual error.
std::string file_resolve(const std::string& path) {
    if (path.empty() || exists(path)) return path;
    auto slash = path.rfind('/');
    // The directory part as written, '/' included; empty for a bare name.
    std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string name = path.substr(dir.size());
    if (name.empty()) return path;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return path;
    std::string found = path;
    while (dirent* e = ::readdir(d)) {
        if (::strcasecmp(e->d_name, name.c_str()) == 0) {
            found = dir + e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

std::FILE* file_open(const char* path, const char* mode) {
    if (std::strchr(mode, 'r')) return open_regular(file_resolve(path), mode);
    return open_regular(path, mode);
}

int file_open_fd(const char* path, const char* mode) {
    if (std::strchr(mode, 'r')) return open_regular_fd(file_resolve(path), mode);
    return open_regular_fd(path, mode);
}

int file_kind_error(const std::string& path) {
    struct stat st;
    // A path that cannot be examined, such as a missing one, is not a wrong kind of file; opening
    // it will report the reason.
    if (::stat(path.c_str(), &st) != 0) return 0;
    const int e = kind_error(st);
    if (e != 0) errno = e;
    return e;
}

std::string file_error_text(const std::string& path) {
    // Read first, because building the text can change errno. Callers must likewise ask for the
    // text before another call that may set it.
    const int e = errno;
    if (e == EISDIR) return path + ": is a directory, not a data file";
    if (e == ESPIPE) return path + ": is a FIFO, socket or device, not a data file";
    return path + ": " + std::strerror(e);
}

int file_read_all(const std::string& path, std::size_t limit, std::string& bytes,
                  const volatile std::sig_atomic_t* stop) {
    bytes.clear();
    const int fd = file_open_fd(path.c_str(), "r");
    if (fd < 0) return FILE_READ_OPEN;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        errno = e;
        return FILE_READ_OPEN;
    }
    if (st.st_size < 0 || static_cast<std::size_t>(st.st_size) > limit) {
        ::close(fd);
        return FILE_READ_TOO_LARGE;
    }
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    int result = FILE_READ_OK;
    // Reading in pieces lets the stop flag be polled in between: 200,000 bytes take at least four
    // reads, three of 65,536 and one of 3,392.
    constexpr std::size_t CHUNK = 64 * 1024;
    while (got < bytes.size()) {
        if (stop != nullptr && *stop) {
            result = FILE_READ_STOPPED;
            break;
        }
        const ssize_t n = ::read(fd, bytes.data() + got, std::min(CHUNK, bytes.size() - got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result = FILE_READ_FAILED;
            break;
        }
        if (n == 0) break;  // the file shrank: what was there is all of it
        got += static_cast<std::size_t>(n);
    }
    const int e = errno;
    ::close(fd);
    errno = e;
    if (result != FILE_READ_OK) {
        bytes.clear();
        return result;
    }
    // Bytes added after fstat are not read; if the file shrank, the string is cut to what arrived.
    bytes.resize(got);
    return FILE_READ_OK;
}

bool file_close(std::FILE* f) {
    if (f == nullptr) return true;
    // ferror tells of an earlier write that failed, which a successful flush now would hide. The
    // stream is closed in either case, and the errno of the first failure is put back, with EIO
    // when none was recorded.
    const bool ok = !std::ferror(f) && std::fflush(f) == 0;
    const int e = errno;
    const bool closed = std::fclose(f) == 0;
    if (!ok) errno = e != 0 ? e : EIO;
    return ok && closed;
}

bool file_close(file_ptr& f) {
    return file_close(f.release());
}

bool file_read_at(int fd, off_t at, void* buf, std::size_t n) {
    auto* p = static_cast<char*>(buf);
    std::size_t done = 0;
    while (done < n) {
        // Continues after a short read: if 200 of 512 bytes at 1024 arrive, the next call asks for
        // 312 at 1224. End of file before n bytes is a failure, and pread sets no errno for it,
        // hence EIO.
        const ssize_t r = ::pread(fd, p + done, n - done, at + off_t(done));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            if (r == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(r);
    }
    return true;
}

bool file_write_at(int fd, off_t at, const void* buf, std::size_t n) {
    const auto* p = static_cast<const char*>(buf);
    std::size_t done = 0;
    while (done < n) {
        const ssize_t w = ::pwrite(fd, p + done, n - done, at + off_t(done));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            if (w == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(w);
    }
    return true;
}

bool file_sync(std::FILE* f) {
    // fflush must come first: fsync writes out only what has already left the stream's buffer.
    return std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
}

std::string file_dir(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A rename is recorded in the directory, so syncing the file alone need not make the new name last
// through a power failure.
bool dir_sync(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot
    const int e = errno;
    ::close(fd);
    errno = e;
    return ok;
}

file_replacement::~file_replacement() {
    abandon();
}

bool file_replacement::open(const std::string& path, std::string* error) {
    abandon();
    path_ = path;
    // A special file in the way is refused rather than replaced behind its owner's back.
    if (file_kind_error(path) != 0) {
        *error = file_error_text(path);
        return false;
    }
    const auto slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = path.substr(dir.size());
    // The temporary file goes in the target's own directory, because rename works only within one
    // file system.
    std::string pattern = dir + "." + name + ".new-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        *error = file_error_text(path);
        return false;
    }
    // mkstemp makes the file private; the replacement gets the old file's permissions,
    // or the usual ones for a new file.
    struct stat st;
    mode_t perms;
    if (::stat(path.c_str(), &st) == 0) {
        perms = st.st_mode & 0777;  // never the set-user-ID, set-group-ID or sticky bits
    } else {
        // umask can be read only by setting it, so it is set and put straight back; a mask of 022
        // gives 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        perms = 0666 & ~mask;
    }
    ::fchmod(fd, perms);
    stream_ = ::fdopen(fd, "wb");
    if (stream_ == nullptr) {
        *error = file_error_text(pattern);
        ::close(fd);
        ::unlink(pattern.c_str());
        return false;
    }
    // Set only now: the failure paths above remove their own file, and from here on abandon does.
    temp_ = pattern;
    return true;
}

bool file_replacement::finish(std::string* error) {
    if (stream_ == nullptr) {
        *error = path_ + ": nothing to write";
        return false;
    }
    const bool synced = !std::ferror(stream_) && file_sync(stream_);
    const int e = errno;
    const bool closed = std::fclose(stream_) == 0;
    stream_ = nullptr;
    if (!synced || !closed) {
        // A flush or sync error takes precedence, as fclose may have replaced its errno; errno is
        // left alone when only the close failed.
        errno = !synced ? (e != 0 ? e : EIO) : errno;
        *error = file_error_text(path_);
        abandon();
        return false;
    }
    return true;
}

bool file_replacement::commit(std::string* error) {
    // The contents must be on disk before the rename, or a crash could leave the target's name on
    // incomplete data.
    if (stream_ != nullptr && !finish(error)) return false;
    if (temp_.empty()) {
        *error = path_ + ": nothing to write";
        return false;
    }
    if (::rename(temp_.c_str(), path_.c_str()) != 0) {
        *error = file_error_text(path_);
        abandon();
        return false;
    }
    // The temporary name no longer exists, so abandon must find nothing to remove. A false result
    // from the directory sync below therefore comes with the new contents already in place.
    temp_.clear();
    if (!dir_sync(file_dir(path_))) {
        *error = file_error_text(file_dir(path_));
        return false;
    }
    return true;
}

void file_replacement::abandon() {
    if (stream_ != nullptr) std::fclose(stream_);
    stream_ = nullptr;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

bool file_replace(const std::string& path, std::string_view bytes, std::string* error) {
    file_replacement r;
    if (!r.open(path, error)) return false;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), r.stream()) != bytes.size()) {
        *error = file_error_text(path);
        return false;
    }
    return r.commit(error);
}

bool file_backup(const std::string& path, const std::string& backup, std::string* error) {
    if (file_kind_error(backup) != 0) {
        *error = file_error_text(backup);
        return false;
    }
    // A fresh name beside the backup for the link: link(2) neither follows nor replaces
    // what is there, so the name is taken from mkstemp and freed just before.
    const std::string dir = file_dir(backup);
    const auto slash = backup.rfind('/');
    std::string pattern = (slash == std::string::npos ? "" : backup.substr(0, slash + 1)) + "." +
                          backup.substr(slash == std::string::npos ? 0 : slash + 1) + ".new-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        *error = file_error_text(backup);
        return false;
    }
    ::close(fd);
    ::unlink(pattern.c_str());
    // The link shares the old file's contents, and they stay as they are when the path is later
    // replaced by rename, which puts a new file under that name. Writing into the file in place
    // would change the backup as well.
    if (::link(path.c_str(), pattern.c_str()) == 0) {
        if (::rename(pattern.c_str(), backup.c_str()) == 0) {
            dir_sync(dir);  // the route itself is synced with the rename that follows
            return true;
        }
        *error = file_error_text(backup);
        ::unlink(pattern.c_str());
        return false;
    }
    // No hard links here (or the name was taken meanwhile): a copy does the same.
    file_ptr in(file_open(path.c_str(), "rb"));
    if (!in) {
        *error = file_error_text(path);
        return false;
    }
    std::string bytes;
    char buf[8192];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, in.get())) > 0;) bytes.append(buf, n);
    if (std::ferror(in.get())) {
        *error = file_error_text(path);
        return false;
    }
    return file_replace(backup, bytes, error);
}

// Ends the process when ZELM_KILL_AT names this point: "save:3" kills on the third pass, plain
// "save" on the first. SIGKILL cannot be caught, so no destructor or stream flush runs.
void kill_point(const char* name) {
    // Read on every pass, so that a forked child can be given its own point.
    const char* const wanted = std::getenv("ZELM_KILL_AT");
    if (wanted == nullptr) return;
    const std::size_t n = std::strlen(name);
    if (std::strncmp(wanted, name, n) != 0) return;
    long at = 1;
    if (wanted[n] == ':')
        at = std::strtol(wanted + n + 1, nullptr, 10);
    else if (wanted[n] != '\0')
        return;
    // Counts only passes through the wanted point, as calls with other names have returned by now.
    static long passed = 0;
    if (++passed == at) std::raise(SIGKILL);
}
