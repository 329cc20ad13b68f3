// Files for fuzz targets whose readers take a path: a private directory on a memory file
// system (so that syncs cost nothing), made once per process, and whole-file writes into
// it. Programs' exits throw (exit_throw_on), so that a reader that ends the program with
// its report counts as a handled input, not as a crash.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/fatal.h"

namespace fuzz {

// The directory, with a trailing '/'.
inline const std::string& dir() {
    static const std::string d = [] {
        exit_throw_on(true);
        std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string pattern = base + "/zelm_fuzz_XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        static const std::string made = pattern;
        std::atexit([] { std::filesystem::remove_all(made); });
        return pattern + "/";
    }();
    return d;
}

inline std::string write(const std::string& name, std::string_view bytes) {
    const std::string path = dir() + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) std::abort();
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
        std::abort();
    std::fclose(f);
    return path;
}

// Splits the input at the separator "\n----\n": the parts, in order, as many as there
// are (missing ones empty).
template <std::size_t N>
inline void split(const uint8_t* data, std::size_t size, std::string_view (&parts)[N]) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view sep = "\n----\n";
    for (std::size_t i = 0; i < N; ++i) {
        const std::size_t at = i + 1 < N ? rest.find(sep) : std::string_view::npos;
        parts[i] = rest.substr(0, at);
        rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + sep.size());
    }
}

}  // namespace fuzz
