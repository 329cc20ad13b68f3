// File opening with the DOS habit of case-insensitive names.
//
// Paths are POSIX paths with '/'. A file opened for reading (any mode with 'r') that
// does not exist under its exact name is looked up case-insensitively in its directory
// (the directory part itself must exist as given); the first match in directory order
// is used. Writing modes ('w', 'a') use the name as given.
#pragma once

#include <cstdio>
#include <string>

// fopen with the case-insensitive look-up for reading modes; null (errno set) when no
// file matches.
std::FILE* file_open(const char* path, const char* mode);
// The existing file that `path` names, looked up as file_open does; `path` itself when
// it exists or nothing matches.
std::string file_resolve(const std::string& path);
