// Service addresses and the cache folder from the environment.
#include "net/net_env.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

namespace {

std::string from_env(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    // A variable set to an empty string counts as unset, so WEATHER_URL="" still gives the
    // default.
    std::string s = v && *v ? v : fallback;
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace

std::string weather_base_url() {
    return from_env("WEATHER_URL", "https://aviationweather.gov/api/data");
}

std::string nasr_base_url() {
    return from_env("NASR_URL", "https://nfdc.faa.gov/webContent/28DaySub");
}

std::string net_cache_dir() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // A relative XDG_CACHE_HOME is passed over and HOME is tried next, so the cache never depends
    // on the current directory through it.
    if (xdg && *xdg == '/') return std::string(xdg) + "/zelm";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.cache/zelm";
    return "";
}

bool net_make_dirs(const std::string& dir) {
    if (dir.empty()) return false;
    // Stops at each '/' and once more at the end: "/a/b" makes "/a", then "/a/b". Starting at 1
    // keeps a leading '/' from giving an empty name.
    for (std::size_t at = 1; at <= dir.size(); ++at) {
        if (at < dir.size() && dir[at] != '/') continue;
        std::string part = dir.substr(0, at);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    // EEXIST also comes back when a plain file has the name, so only this check proves that a
    // directory is there.
    struct stat st;
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string url_escape(const std::string& value) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : value) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '.' || c == '_' || c == '~' || c == ',';
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            // The unsigned byte keeps both indexes within 0-15: a space (0x20) becomes "%20", 0xC3
            // becomes "%C3".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}
