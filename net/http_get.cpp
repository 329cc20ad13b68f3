// The download policy on libcurl: timeouts, retries, the size cap, the cache, Ctrl-C,
// progress and resumption.
#include "net/http_get.h"

#include <curl/curl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include "net/net_env.h"
#include "platform/break.h"
#include "platform/files.h"

namespace {

using steady = std::chrono::steady_clock;

void global_init() {
    // curl_global_init must run before the first easy handle is made. The once_flag lets run call
    // this before every transfer while the setup itself happens a single time, even with several
    // threads.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One transfer's state, shared with the callbacks.
struct transfer {
    // Not owned: the options must outlive the transfer, since both callbacks read the limits and
    // the progress function through this pointer.
    const http_options* options = nullptr;
    std::string* body = nullptr;  // into memory, or
    std::FILE* file = nullptr;    // into a file
    curl_off_t offset = 0;        // bytes the file held before (resumed)
    // Bytes delivered by the current attempt only; run sets it back to zero before each one.
    // Together with offset it gives the full size so far.
    std::size_t received = 0;
    bool too_large = false;
    bool range_refused = false;  // a resumed transfer the server answered in whole
    steady::time_point start = steady::now();
    steady::time_point last_line{};
    bool line_shown = false;
};

size_t on_data(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<transfer*>(user);
    size_t n = size * count;
    // The cap applies to the whole file, not just this attempt: with 900 bytes kept from before,
    // 80 received and a cap of 1000, a block of 30 is refused because 1010 exceeds it.
    if (std::size_t(t.offset) + t.received + n > t.options->max_bytes) {
        t.too_large = true;
        return 0;  // ends the transfer with CURLE_WRITE_ERROR
    }
    if (t.file) {
        // A short write also returns 0, but leaves too_large unset, so run reports it as a plain
        // failure and does not retry.
        if (std::fwrite(data, 1, n, t.file) != n) return 0;
    } else {
        t.body->append(data, n);
    }
    t.received += n;
    return n;
}

// Decimal units: 4500000 gives "4.5 MB" and 500000 gives "500 kB".
std::string size_text(double bytes) {
    char buf[32];
    if (bytes >= 1e6)
        std::snprintf(buf, sizeof buf, "%.1f MB", bytes / 1e6);
    else
        std::snprintf(buf, sizeof buf, "%.0f kB", bytes / 1e3);
    return buf;
}

int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& t = *static_cast<transfer*>(user);
    // Tested before the progress settings, so Ctrl-C also ends transfers that show no progress.
    if (break_flag) return 1;  // CURLE_ABORTED_BY_CALLBACK
    if (!t.options->progress) return 0;
    auto now = steady::now();
    double elapsed = std::chrono::duration<double>(now - t.start).count();
    if (elapsed < t.options->progress_after) return 0;
    // At most two lines a second. The first line of an attempt is exempt because last_line may
    // still hold a time from an earlier attempt.
    if (t.line_shown && now - t.last_line < std::chrono::milliseconds(500)) return 0;
    t.last_line = now;
    t.line_shown = true;
    // The size includes the resumed bytes, the rate does not. With an offset of 3000000 and
    // 1500000 bytes received in 3 seconds, the line reads "4.5 MB, 500 kB/s".
    t.options->progress(size_text(double(t.offset + curl_off_t(t.received))) + ", " +
                        size_text(double(t.received) / elapsed) + "/s");
    return 0;
}

// The cache files of a URL: FNV-1a of the URL names them.
struct cache_entry {
    std::string body_path, meta_path;
};

// Returns false when there is no usable cache directory; http_get then carries on without a cache
// instead of failing.
bool cache_entry_of(const std::string& url, cache_entry& e) {
    std::string dir = net_cache_dir();
    if (dir.empty()) return false;
    dir += "/http";
    if (!net_make_dirs(dir)) return false;
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : url) h = (h ^ c) * 1099511628211ull;
    char name[24];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(h));
    e.body_path = dir + "/" + name + ".body";
    e.meta_path = dir + "/" + name + ".meta";
    return true;
}

// The meta file: the URL on its first line, the Last-Modified time on its second.
bool cache_read(const cache_entry& e, const std::string& url, long* modified, std::string* body) {
    // With a null body only the meta file is checked, which is enough to make a request
    // conditional. `modified` is set only on success.
    std::ifstream meta(e.meta_path);
    std::string kept_url;
    long m = 0;
    // Comparing the URL catches two URLs whose hashes coincide. A time of zero or less is rejected
    // because attempt sends a condition only for positive values.
    if (!std::getline(meta, kept_url) || kept_url != url || !(meta >> m) || m <= 0) return false;
    if (body) {
        std::ifstream in(e.body_path, std::ios::binary);
        if (!in) return false;
        std::ostringstream s;
        s << in.rdbuf();
        *body = s.str();
    }
    *modified = m;
    return true;
}

void cache_write(const cache_entry& e, const std::string& url, long modified,
                 const std::string& body) {
    std::string error;
    // Without a modification time no later request could be conditional, so the entry is disabled
    // by removing its meta file; a body file left behind is not read without it.
    if (modified <= 0) {
        std::remove(e.meta_path.c_str());
        return;
    }
    // The body first: a meta file never names a body that is not there.
    if (file_replace(e.body_path, body, &error))
        file_replace(e.meta_path, url + "\n" + std::to_string(modified) + "\n", &error);
}

// Waits `seconds`, stopping early on Ctrl-C; false when stopped.
bool wait_unless_break(double seconds) {
    auto end = steady::now() + std::chrono::duration<double>(seconds);
    // Sleeps in 50 ms slices so that a long retry wait still reacts quickly to Ctrl-C.
    while (steady::now() < end) {
        if (break_flag) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Catches a break that arrived during the last slice, or before a wait of zero length.
    return !break_flag;
}

double jitter(double seconds) {
    static std::mt19937 gen{std::random_device{}()};
    // Adds up to a tenth, never less than asked: 60 seconds becomes 60 to 66. Clients told to slow
    // down together thus do not all return at the same moment.
    return seconds * std::uniform_real_distribution<double>(1.0, 1.1)(gen);
}

struct attempt_result {
    // Tells whether the transfer itself worked. An HTTP error such as 404 still gives CURLE_OK
    // here, so run has to look at status as well.
    CURLcode code = CURLE_OK;
    long status = 0;
    long filetime = -1;
    bool too_large = false;
    std::string error;
};

// One request. `t` holds the destination; `if_modified` > 0 makes it conditional.
attempt_result attempt(const std::string& url, transfer& t, long if_modified) {
    attempt_result r;
    CURL* c = curl_easy_init();
    if (!c) {
        r.code = CURLE_FAILED_INIT;
        r.error = "cannot start libcurl";
        return r;
    }
    char error[CURL_ERROR_SIZE] = "";
    const http_options& o = *t.options;
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(c, CURLOPT_USERAGENT, http_user_agent());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    // The first URL may be http, but a redirect is followed only to https.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, o.connect_timeout);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, o.low_speed_limit);
    // A transfer slower than the limit for this many seconds ends with CURLE_OPERATION_TIMEDOUT,
    // the same code as a connect timeout. No limit is set on the total time, so a large but steady
    // download may take as long as it needs.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, o.low_speed_time);
    // Stops early when the server announces too large a size; on_data enforces the cap when no
    // size is announced.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(o.max_bytes));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, on_data);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    // libcurl calls the progress function only with this switched off, and the Ctrl-C test lives
    // there.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, on_progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    // Asks libcurl to keep the Last-Modified time, which http_get stores for the next conditional
    // request.
    curl_easy_setopt(c, CURLOPT_FILETIME, 1L);
    if (t.offset > 0) curl_easy_setopt(c, CURLOPT_RESUME_FROM_LARGE, t.offset);
    if (if_modified > 0) {
        curl_easy_setopt(c, CURLOPT_TIMECONDITION, long(CURL_TIMECOND_IFMODSINCE));
        curl_easy_setopt(c, CURLOPT_TIMEVALUE, if_modified);
    }
    r.code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
    curl_easy_getinfo(c, CURLINFO_FILETIME, &r.filetime);
    r.too_large = t.too_large || r.code == CURLE_FILESIZE_EXCEEDED;
    // The buffer has the more specific text when libcurl filled it. It is copied into the result
    // because it ends with this function.
    r.error = *error ? error : curl_easy_strerror(r.code);
    curl_easy_cleanup(c);
    return r;
}

bool timed_out(CURLcode code) {
    return code == CURLE_OPERATION_TIMEDOUT;
}

// A transfer the line broke: tried again (a download resumes where it stopped).
bool cut_off(CURLcode code) {
    return code == CURLE_PARTIAL_FILE || code == CURLE_RECV_ERROR || code == CURLE_GOT_NOTHING ||
           code == CURLE_SEND_ERROR;
}

// Runs the attempts with the retry policy. `reset` empties the destination before each
// attempt and may change the resume offset. Fills everything in `result` but the body.
void run(const std::string& url, transfer& t, long if_modified, http_result& result,
         const std::function<void()>& reset) {
    global_init();
    const http_options& o = *t.options;
    // The two waits double independently. With wait_5xx at 2 and four tries, repeated server
    // errors wait 2, 4 and 8 seconds, and the fourth failure returns at once.
    double wait429 = o.wait_429, wait5xx = o.wait_5xx;
    for (int n = 1;; ++n) {
        // Must come before attempt, which reads the offset that reset may have changed.
        reset();
        t.received = 0;
        t.too_large = false;
        t.start = steady::now();
        t.line_shown = false;
        attempt_result r = attempt(url, t, if_modified);
        if (t.line_shown && o.progress) o.progress("");
        result.status = r.status;
        result.message.clear();
        // A negative wait means the outcome is final; only the branches that set a wait lead to
        // another attempt.
        double wait = -1;
        // Comes first, so a transfer that finished just as Ctrl-C was pressed still counts as
        // stopped.
        if (r.code == CURLE_ABORTED_BY_CALLBACK || break_flag) {
            result.outcome = HTTP_STOPPED;
            result.message = "stopped";
            return;
        }
        // Tested before the codes below: an answer cut off by on_data arrives as a write error and
        // would otherwise be reported as an ordinary failure.
        if (r.too_large) {
            result.outcome = HTTP_TOO_LARGE;
            result.message = "answer larger than " + std::to_string(o.max_bytes) + " bytes";
            return;
        }
        // Only a conditional request should get this answer. It has no body, so http_get fills
        // that in from the cache.
        if (r.code == CURLE_OK && r.status == 304) {
            result.outcome = HTTP_OK;
            result.from_cache = true;
            return;
        }
        if (r.code == CURLE_OK && r.status >= 200 && r.status < 300) {
            // The resumed bytes count too, so a file already partly there is not taken for an
            // empty answer.
            result.outcome =
                t.received + std::size_t(t.offset) == 0 || r.status == 204 ? HTTP_NO_DATA : HTTP_OK;
            if (r.filetime > 0) result.modified = std::time_t(r.filetime);
            return;
        }
        if (r.code == CURLE_OK && r.status == 429) {
            result.outcome = HTTP_FAILED;
            result.message = "HTTP 429: the server asks to slow down";
            wait = jitter(wait429);
            wait429 *= 2;
        } else if (r.code == CURLE_OK && r.status >= 500) {
            result.outcome = HTTP_FAILED;
            result.message = "HTTP " + std::to_string(r.status) + " from the server";
            wait = wait5xx;
            wait5xx *= 2;
        } else if (r.code == CURLE_OK) {
            result.outcome = HTTP_FAILED;
            result.message = "HTTP " + std::to_string(r.status);
        } else if (r.code == CURLE_RANGE_ERROR) {
            // No wait is set, so run returns at once and http_download can start over without the
            // range.
            t.range_refused = true;
            result.outcome = HTTP_FAILED;
            result.message = r.error;
        } else if (timed_out(r.code)) {
            result.outcome = HTTP_TIMEOUT;
            result.message = r.error;
            wait = wait5xx;
            wait5xx *= 2;
        } else if (cut_off(r.code)) {
            result.outcome = HTTP_FAILED;
            result.message = r.error;
            wait = wait5xx;
            wait5xx *= 2;
        } else {
            result.outcome = HTTP_FAILED;
            result.message = r.error;
        }
        if (wait < 0 || n >= o.tries) return;
        if (!wait_unless_break(wait)) {
            result.outcome = HTTP_STOPPED;
            result.message = "stopped";
            return;
        }
    }
}

long file_size(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? long(st.st_size) : -1;
}

}  // namespace

const char* http_user_agent() {
    return "ZELM/" ZELM_VERSION " (flight planner)";
}

http_result http_get(const std::string& url, const http_options& options) {
    http_result result;
    try {
        cache_entry entry;
        bool cached = options.use_cache && cache_entry_of(url, entry);
        long modified = 0;
        if (cached && !cache_read(entry, url, &modified, nullptr)) modified = 0;
        transfer t;
        t.options = &options;
        t.body = &result.body;
        // Clearing the body before each attempt keeps the bytes of a broken try from preceding
        // those of the next.
        run(url, t, modified, result, [&] { result.body.clear(); });
        if (result.from_cache) {
            // The first read checked only the meta file; the body is loaded now, and may have
            // disappeared in the meantime.
            if (!cache_read(entry, url, &modified, &result.body)) {
                result.outcome = HTTP_FAILED;
                result.from_cache = false;
                result.message = "HTTP 304 without a kept answer";
            }
            result.modified = std::time_t(modified);
            return result;
        }
        if (cached && result.outcome == HTTP_OK)
            cache_write(entry, url, long(result.modified), result.body);
        // Drops error pages and partial answers, so callers get a body only with HTTP_OK.
        if (result.outcome != HTTP_OK) result.body.clear();
    } catch (const std::exception& e) {
        result = {};
        result.message = e.what();
    }
    return result;
}

http_result http_download(const std::string& url, const std::string& path,
                          const http_options& options) {
    http_result result;
    // Data gathers beside the target and is renamed at the end, so `path` never shows a
    // half-finished download. A part left by a broken transfer is picked up by the next call.
    const std::string part = path + ".part";
    try {
        transfer t;
        t.options = &options;
        bool failed_open = false;
        run(url, t, 0, result, [&] {
            // Closing flushes the previous attempt's bytes, so the size read next is complete. If
            // that attempt left 40000 bytes, the new one resumes at 40000.
            if (t.file) std::fclose(t.file);
            long have = file_size(part);
            t.offset = have > 0 ? have : 0;
            t.file = std::fopen(part.c_str(), t.offset > 0 ? "ab" : "wb");
            failed_open = !t.file;
        });
        // A failing close can mean that buffered bytes never reached the disk, so its result
        // decides below whether the part may be renamed.
        bool closed = t.file && std::fclose(t.file) == 0;
        t.file = nullptr;
        if (failed_open) {
            result.outcome = HTTP_FAILED;
            result.message = "cannot write " + part;
            return result;
        }
        // A server that ignores the range answers 200 with the whole file: start again.
        if (t.offset > 0 &&
            (t.range_refused || (result.outcome == HTTP_OK && result.status == 200))) {
            std::remove(part.c_str());
            // With the part removed, the new call starts at offset 0 with a full set of tries, and
            // this branch needs a positive offset.
            return http_download(url, path, options);
        }
        // Nothing worth resuming: a refused answer, or no byte came.
        if (result.outcome == HTTP_TOO_LARGE || file_size(part) == 0) std::remove(part.c_str());
        // run reports 416 as a failure like other unexpected statuses; the positive offset shows
        // that a range was really asked for.
        if (result.outcome == HTTP_FAILED && result.status == 416 && t.offset > 0)
            result.outcome = HTTP_OK;  // the part was already whole
        if (result.outcome == HTTP_OK || result.outcome == HTTP_NO_DATA) {
            if (!closed || std::rename(part.c_str(), path.c_str()) != 0) {
                result.outcome = HTTP_FAILED;
                result.message = "cannot write " + path;
            }
        }
    } catch (const std::exception& e) {
        result = {};
        result.message = e.what();
    }
    return result;
}
