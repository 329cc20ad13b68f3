// HTTP(S) downloads: the one place where the programs talk to a server.
//
// Every request goes through libcurl with the same policy: a connect timeout and a
// low-speed timeout (a server that stops sending ends the transfer), a User-Agent
// naming the program and its version, compressed transfer accepted, TLS checked against
// the system's certificates, redirects followed to https only. A 429 (throttled) waits
// `wait_429` seconds (doubled each time, with a little jitter), a 5xx, a timeout or a
// transfer cut off `wait_5xx` (doubled), up to `tries` attempts in all; any other
// status is final.
// Ctrl-C (`break_flag`) stops a transfer or a wait at once.
//
// Contract:
//   - `http_get` fetches into memory. With `use_cache`, the answer and its
//     Last-Modified are kept in the cache folder and the next request for the same URL
//     is conditional (If-Modified-Since); a 304 gives the kept answer.
//   - `http_download` fetches into a file: the bytes go to `path` + ".part" and the
//     file is renamed into place when whole. A ".part" left by a transfer that was cut
//     is resumed with a range request (a server that answers 200 instead of 206 starts
//     it again); a failed transfer leaves the ".part" for the next try.
//   - An answer beyond `max_bytes` is refused (HTTP_TOO_LARGE) and nothing is kept.
//   - `progress` (when set) receives a line such as "12.3 MB, 1.5 MB/s" at most twice a
//     second once a transfer has lasted `progress_after` seconds, and "" when it ends.
//   - The result's `outcome` says how it ended; `message` is a one-line reason for any
//     outcome but HTTP_OK and HTTP_NO_DATA. No exception leaves these functions.
#pragma once

#include <cstddef>
#include <ctime>
#include <functional>
#include <string>

enum http_outcome : int {
    HTTP_OK = 0,     // 2xx with a body, or 304 from the cache
    HTTP_NO_DATA,    // 204, or a 2xx with an empty body
    HTTP_FAILED,     // network error, refused status, bad URL
    HTTP_STOPPED,    // Ctrl-C
    HTTP_TIMEOUT,    // connect or low-speed timeout
    HTTP_TOO_LARGE,  // answer beyond max_bytes
};

struct http_options {
    long connect_timeout = 10;         // seconds
    long low_speed_limit = 64;         // bytes per second ...
    long low_speed_time = 30;          // ... for this many seconds ends the transfer
    std::size_t max_bytes = 8u << 20;  // per answer
    int tries = 3;                     // attempts in all, on 429, 5xx and timeouts
    double wait_429 = 60;              // seconds before the first retry after a 429
    double wait_5xx = 2;               // seconds before the first retry after a 5xx
    bool use_cache = false;            // conditional GET through the cache folder
    double progress_after = 2;         // seconds before the first progress line
    std::function<void(const std::string&)> progress;
};

struct http_result {
    http_outcome outcome = HTTP_FAILED;
    long status = 0;           // the last HTTP status (0 without an answer)
    std::string body;          // http_get only
    bool from_cache = false;   // the body is the cache's (304)
    std::time_t modified = 0;  // the answer's Last-Modified, 0 when it gave none
    std::string message;
};

http_result http_get(const std::string& url, const http_options& options = {});
http_result http_download(const std::string& url, const std::string& path,
                          const http_options& options = {});

// The User-Agent sent: "ZELM/<version> (flight planner)".
const char* http_user_agent();
