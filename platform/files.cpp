// Case-insensitive look-up of files opened for reading.
#include "platform/files.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstring>

namespace {

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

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
    if (std::strchr(mode, 'r')) return std::fopen(file_resolve(path).c_str(), mode);
    return std::fopen(path, mode);
}
