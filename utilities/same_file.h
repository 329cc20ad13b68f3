// Whether an open input and an output path are one file.
//
// A converter that creates its output over its own input would empty the input before
// reading it; the converters ask this first and refuse.
#pragma once

#include <sys/stat.h>

#include <cstdio>

// True when the open stream and the file at `path` are the same file (links followed).
inline bool same_file(std::FILE* open_file, const char* path) {
    struct stat a, b;
    if (fstat(fileno(open_file), &a) != 0 || stat(path, &b) != 0) return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
