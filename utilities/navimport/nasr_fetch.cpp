// Downloads the cycle's CSV zip through the download layer.
#include "utilities/navimport/nasr_fetch.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "net/http_get.h"
#include "net/nasr_cycle.h"
#include "net/net_env.h"
#include "platform/break.h"
#include "utilities/navimport/nasr_zip.h"

namespace {

// "\r<name>: 12.3 MB, 1.5 MB/s" on the error stream; a line end when it is done.
void progress_line(const std::string& name, const std::string& text) {
    // An empty text ends the line; otherwise "\r" writes over the last progress text and the
    // trailing spaces blank what a longer one left behind.
    if (text.empty())
        std::fputs("\n", stderr);
    else
        std::fprintf(stderr, "\rnavimport: %s: %s   ", name.c_str(), text.c_str());
    std::fflush(stderr);
}

}  // namespace

// An already cached zip returns true without any network use.
bool nasr_fetch(bool next, std::time_t now, nasr_fetch_result& out) {
    // Days since 1970-01-01, rounded down also before it: for now = -1 the division gives 0, the
    // negative remainder takes off one, and the day is -1.
    long today = long(now / 86400 - (now % 86400 < 0));
    long day = next ? nasr_cycle_next(today) : nasr_cycle_current(today);
    // Set before anything can fail, since nasr_fetch_or_throw prints it before it looks at the
    // result.
    out.effective = nasr_cycle_iso(day);
    const std::string name = nasr_csv_zip_name(day);
    const std::string dir = net_cache_dir() + "/nasr";
    if (net_cache_dir().empty() || !net_make_dirs(dir)) {
        out.error = "no cache folder for the download (set XDG_CACHE_HOME or HOME)";
        return false;
    }
    out.zip_path = dir + "/" + name;
    std::string error;
    // The reason is dropped here: a missing or broken zip just means that a download is needed.
    if (nasr_zip_check(out.zip_path, error)) return true;  // already here, whole

    http_options o;
    o.max_bytes = std::size_t(1) << 30;
    o.connect_timeout = 20;
    o.low_speed_limit = 1024;
    o.low_speed_time = 60;
    o.progress = [&](const std::string& text) { progress_line(name, text); };
    const std::string url = nasr_base_url() + "/extra/" + name;
    std::fprintf(stderr, "navimport: downloading %s\n", url.c_str());
    http_result r = http_download(url, out.zip_path, o);
    if (r.outcome != HTTP_OK) {
        out.error =
            url + ": " + (r.outcome == HTTP_NO_DATA ? std::string("empty answer") : r.message);
        std::error_code ec;
        // Only a partial file on disk makes the hint to run again true.
        if (std::filesystem::exists(out.zip_path + ".part", ec))
            out.error += " (run again to resume)";
        return false;
    }
    if (!nasr_zip_check(out.zip_path, out.error)) {
        // Nothing that failed the check stays under the final name.
        std::remove(out.zip_path.c_str());
        return false;
    }
    return true;
}

bool nasr_fetch_argument(const std::string& arg, bool& fetch, bool& next) {
    // The assignment yields true, so one statement sets the flag and reports the argument as
    // taken.
    if (arg == "--fetch-nasr") return fetch = true;
    if (arg == "--next") return next = true;
    return false;
}

std::string nasr_fetch_or_throw(bool next) {
    // The handler does no more than set a flag.
    break_install([](int) { break_flag = 1; });
    nasr_fetch_result r;
    bool ok = nasr_fetch(next, std::time(nullptr), r);
    std::printf("navimport: %s NASR cycle, effective %s\n", next ? "next" : "current",
                r.effective.c_str());
    std::fflush(stdout);
    if (!ok) throw std::runtime_error(r.error);
    return r.zip_path;
}
