// Files: opening with the DOS habit of case-insensitive names, refusing what is no data
// file, and replacing a file whole.
//
// Paths are POSIX paths with '/'. A file opened for reading (any mode with 'r') that
// does not exist under its exact name is looked up case-insensitively in its directory
// (the directory part itself must exist as given); the first match in directory order
// is used. Writing modes ('w', 'a') use the name as given.
//
// Only regular files are opened: a directory gives EISDIR and a FIFO, socket or device
// ESPIPE, at once and without waiting for a writer at the other end of a FIFO;
// file_error_text says which it was. file_replace writes a new file beside the old one,
// flushes it to the disk and renames it into place, so that the name always holds the
// old content or the whole new one; a failure removes the temporary file and leaves the
// old one as it was. Every write and close is checked.
#pragma once

#include <sys/types.h>

#include <csignal>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

// A FILE* that closes itself; release() it to check the close (file_close).
struct file_closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using file_ptr = std::unique_ptr<std::FILE, file_closer>;

// fopen with the case-insensitive look-up for reading modes; null (errno set) when no
// file matches or the path names no regular file.
std::FILE* file_open(const char* path, const char* mode);
// file_open for a descriptor (opened close-on-exec): the descriptor, or -1 with errno
// set.
int file_open_fd(const char* path, const char* mode);
// The existing file that `path` names, looked up as file_open does; `path` itself when
// it exists or nothing matches.
std::string file_resolve(const std::string& path);

// 0 when `path` is a regular file or does not exist; else EISDIR (directory) or ESPIPE
// (FIFO, socket, device), also left in errno.
int file_kind_error(const std::string& path);
// "<path>: <reason>" for the errno of a failed call on `path`, naming a refused special
// file as such.
std::string file_error_text(const std::string& path);

// Closes the stream and reports whether everything written reached the file (false with
// errno set otherwise). The stream is closed either way.
bool file_close(std::FILE* f);
bool file_close(file_ptr& f);

// Results of file_read_all.
enum : int {
    FILE_READ_OK = 0,
    FILE_READ_OPEN = 1,
    FILE_READ_FAILED = 2,
    FILE_READ_TOO_LARGE = 3,
    FILE_READ_STOPPED = 4
};

// The whole of a regular file into `bytes`, read through file_open_fd (a directory, FIFO
// or device is refused before anything is read) in one buffer of the file's size, at most
// `limit` bytes. FILE_READ_OK; FILE_READ_OPEN or FILE_READ_FAILED with errno saying why;
// FILE_READ_TOO_LARGE for a file beyond `limit`; FILE_READ_STOPPED when `stop` was set
// between two reads (Ctrl-C). `bytes` is empty but on FILE_READ_OK; a file that grows or
// shrinks while it is read is taken as far as it was read.
int file_read_all(const std::string& path, std::size_t limit, std::string& bytes,
                  const volatile std::sig_atomic_t* stop = nullptr);

// Writes `bytes` to `path` through a temporary file in the same directory, flushed to
// the disk and renamed into place. False (with *error naming the file and the reason)
// when anything fails; the old file is then untouched.
bool file_replace(const std::string& path, std::string_view bytes, std::string* error);

// A file being replaced: write through stream(), then commit() renames it into place;
// an object destroyed without a successful commit removes its temporary file.
class file_replacement {
  public:
    file_replacement() = default;
    ~file_replacement();
    file_replacement(const file_replacement&) = delete;
    file_replacement& operator=(const file_replacement&) = delete;

    // Creates the temporary file beside `path`. False with *error set.
    bool open(const std::string& path, std::string* error);
    std::FILE* stream() const { return stream_; }
    // The name of the temporary file while it is open.
    const std::string& temp_path() const { return temp_; }
    // Flushes, syncs and closes the temporary file, so that what comes before the rename
    // (a backup of the old file) finds the new one whole on the disk. False with *error
    // set (the temporary file is gone then).
    bool finish(std::string* error);
    // finish() when not done yet, then renames the temporary file over `path` and syncs
    // the directory. False with *error set (the temporary file is gone then).
    bool commit(std::string* error);
    // Removes the temporary file.
    void abandon();

  private:
    std::string path_, temp_;
    std::FILE* stream_ = nullptr;
};

// Makes `backup` hold what `path` holds: a hard link to it where the file system allows,
// else a copy, put in place by a rename so that `backup` holds its old content or the new
// one whole. `path` is not touched. False with *error naming the file and the reason.
bool file_backup(const std::string& path, const std::string& backup, std::string* error);

// Exactly `n` bytes at byte `at` of a descriptor, through interrupted and short
// transfers. False with errno set when fewer moved: EIO for a read that meets the end of
// the file, ENOSPC for a write that moves nothing.
bool file_read_at(int fd, off_t at, void* buf, std::size_t n);
bool file_write_at(int fd, off_t at, const void* buf, std::size_t n);

// Flushes a file's data to the disk; false with errno set.
bool file_sync(std::FILE* f);
// Flushes a directory's entries (renames, creations) to the disk; false with errno set.
bool dir_sync(const std::string& dir);
// The directory part of a path ("." for a bare name).
std::string file_dir(const std::string& path);

// A point at which a test may have the program killed: when the environment variable
// ZELM_KILL_AT is "<name>" or "<name>:<n>", the program kills itself with SIGKILL the
// first (or n-th) time it passes the point of that name. Nothing happens otherwise.
void kill_point(const char* name);
