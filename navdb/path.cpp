// Path composition, field normalisation and blank padding.
#include "navdb/path.h"

#include <cstdlib>
#include <cstring>

namespace {

// An empty part means that the path does not give it, which lets build_path take it from another
// path. For example, "/data/nav/airfile.dat" splits into "/data/nav/", "airfile" and ".dat".
struct path_parts {
    std::string dir;   // up to and including the last '/'
    std::string name;  // final component without its extension
    std::string ext;   // from the last '.', dot included
};

path_parts split_path(const std::string& path) {
    path_parts p;
    std::size_t slash = path.rfind('/');
    std::size_t file_start = slash == std::string::npos ? 0 : slash + 1;
    p.dir = path.substr(0, file_start);
    std::string file = path.substr(file_start);
    if (file == "." || file == "..") {
        // A directory named without its final slash is still a directory.
        p.dir += file + "/";
        // Name and extension stay empty, so the default can still supply both.
        return p;
    }
    // Only the final component is searched, so a dot in a directory name never starts an
    // extension. "a.b.c" gives "a.b" and ".c".
    std::size_t dot = file.rfind('.');
    if (dot == std::string::npos) {
        p.name = file;
    } else {
        p.name = file.substr(0, dot);
        p.ext = file.substr(dot);
    }
    return p;
}

void fill_from(std::string& part, const std::string& from) {
    if (part.empty()) part = from;
}

void override_with(std::string& part, const std::string& from) {
    if (!from.empty()) part = from;
}

}  // namespace

std::string build_path(const std::string& override_path, const std::string& default_path,
                       const std::string& base) {
    path_parts result = split_path(base);
    const path_parts defaults = split_path(default_path);
    const path_parts overrides = split_path(override_path);
    // Filling touches only empty parts and must precede the overrides, which win wherever they are
    // given. Base "airfile", default ".dat" and override "/data/nav/" give
    // "/data/nav/airfile.dat".
    fill_from(result.dir, defaults.dir);
    fill_from(result.name, defaults.name);
    fill_from(result.ext, defaults.ext);
    override_with(result.dir, overrides.dir);
    override_with(result.name, overrides.name);
    override_with(result.ext, overrides.ext);
    return result.dir + result.name + result.ext;
}

std::string as_directory(const std::string& dir) {
    // An empty name must stay empty, since adding the slash would turn the current directory into
    // the root.
    if (dir.empty() || dir.back() == '/') return dir;
    return dir + "/";
}

std::string nav_files_dir() {
    const char* env = std::getenv("NAV_FILES");
    return as_directory(env ? env : "");
}

int norm_field(char* text, std::size_t width) {
    std::size_t start = 0;
    while (start < width && text[start] == ' ') ++start;
    auto ends_field = [](char c) { return c == '\0' || c == '\n' || c == '\r'; };
    // Decided before anything is written, so a refused text stays as typed. The width test comes
    // first and keeps text[width] from being read.
    if (start == width || ends_field(text[start])) return 1;
    std::size_t len = 0;
    // The width limits the characters kept, not the position read: with leading blanks the reading
    // runs past the width, so the text needs its terminator.
    while (len < width && !ends_field(text[start + len])) {
        char c = text[start + len];
        // The write position never passes the read position, so shifting left in place overwrites
        // no unread character. With width 5, "  ab" becomes "AB" and three blanks.
        text[len] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        ++len;
    }
    std::memset(text + len, ' ', width - len);
    return 0;
}

void blank_fill(char* field, std::size_t width) {
    const void* nul = std::memchr(field, '\0', width);
    if (nul == nullptr) return;
    std::size_t from = static_cast<std::size_t>(static_cast<const char*>(nul) - field);
    std::memset(field + from, ' ', width - from);
}

void field_set(char* field, std::size_t width, const std::string& text) {
    std::size_t n = text.size() < width ? text.size() : width;
    std::memcpy(field, text.data(), n);
    std::memset(field + n, ' ', width - n);
}
