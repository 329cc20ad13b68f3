// The download layer against a server of the test's own on 127.0.0.1: retries after a
// 429, a 304 from the cache, a stalled server ended by the low-speed timeout and by
// Ctrl-C, answers beyond the size cap, a download cut and resumed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "net/http_get.h"
#include "net/net_env.h"
#include "platform/break.h"
#include "tests/common/http_test_server.h"
#include "tests/common/temp_dir.h"

namespace {

using test_common::http_test_server;
using test_common::test_request;
using test_common::test_response;

// Options for tests: short waits, no progress.
http_options quick() {
    // Options not set here, tries among them, keep their defaults, so a test that depends on one
    // sets it on its own copy.
    http_options o;
    o.wait_429 = 0.1;
    o.wait_5xx = 0.05;
    o.connect_timeout = 5;
    o.low_speed_time = 10;
    return o;
}

// The cache folder of the test, through XDG_CACHE_HOME.
struct cache_env {
    // As a member, the folder exists before the constructor body points the variable at it, and it
    // outlives the destructor body that takes the variable away.
    test_common::temp_dir dir{"net_cache"};
    cache_env() { setenv("XDG_CACHE_HOME", dir.path().c_str(), 1); }
    ~cache_env() { unsetenv("XDG_CACHE_HOME"); }
};

// The steady clock does not jump when the wall clock is set, so the time limits in the tests hold.
double seconds_since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

TEST(HttpGet, ThrottledThenServedAndTheStatusesThatAreFinal) {
    // Atomic because the handler runs while the test's own thread is blocked in http_get.
    std::atomic<int> calls{0};
    http_test_server server([&](const test_request&) {
        test_response r;
        // The old value is compared, so only the first request is throttled; the retry gets the
        // default status and the body "[]".
        if (calls++ == 0) {
            r.status = 429;
            r.body = "slow down";
        } else {
            r.body = "[]";
        }
        return r;
    });
    http_result r = http_get(server.url() + "/api/data/metar?ids=KSFO", quick());
    EXPECT_EQ(r.outcome, HTTP_OK) << r.message;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "[]");
    auto requests = server.requests();
    // An ASSERT, because the indexing below would run off the end of a shorter list.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/api/data/metar");
    EXPECT_EQ(requests[0].query, "ids=KSFO");
    // rfind with position 0 can match only at the start, so this is a prefix test: any other agent
    // string gives npos.
    EXPECT_EQ(requests[0].header("user-agent").rfind("ZELM/", 0), 0u);
    EXPECT_NE(requests[0].header("accept-encoding"), "");

    struct {
        int status;
        http_outcome outcome;
        // Requests the server saw in all, the first one included: 3 means two retries. quick()
        // leaves tries alone, so the 3 rests on its default.
        std::size_t requests;
    } cases[] = {
        {503, HTTP_FAILED, 3},                         // retried up to the tries
        {429, HTTP_FAILED, 3}, {404, HTTP_FAILED, 1},  // final at once
        {400, HTTP_FAILED, 1}, {204, HTTP_NO_DATA, 1},
    };
    for (const auto& c : cases) {
        // A new server for each case keeps the request count from carrying over from the case
        // before.
        http_test_server s([&](const test_request&) {
            test_response res;
            res.status = c.status;
            return res;
        });
        http_result got = http_get(s.url() + "/x", quick());
        EXPECT_EQ(got.outcome, c.outcome) << c.status;
        EXPECT_EQ(got.status, c.status);
        EXPECT_EQ(s.requests().size(), c.requests) << c.status;
        EXPECT_TRUE(got.body.empty());
    }
}

TEST(HttpGet, NotModifiedIsServedFromTheCache) {
    cache_env cache;
    const std::string modified = test_common::http_date(1767355200);  // 2026-01-02 12:00Z
    http_test_server server([&](const test_request& req) {
        test_response r;
        // 304 is given only when the client sends back the exact Last-Modified text it was served.
        // That answer carries no body, so the second result's text can only come from the cache.
        if (req.header("if-modified-since") == modified) {
            r.status = 304;
        } else {
            r.body = "FT  3000\nSFO 2713\n";
            r.headers.push_back({"Last-Modified", modified});
        }
        return r;
    });
    http_options o = quick();
    o.use_cache = true;
    const std::string url = server.url() + "/api/data/windtemp?region=us";
    http_result first = http_get(url, o);
    ASSERT_EQ(first.outcome, HTTP_OK) << first.message;
    EXPECT_FALSE(first.from_cache);
    http_result second = http_get(url, o);
    ASSERT_EQ(second.outcome, HTTP_OK) << second.message;
    EXPECT_TRUE(second.from_cache);
    // The status stays the server's 304 although the outcome is HTTP_OK, so callers should judge
    // success by the outcome.
    EXPECT_EQ(second.status, 304);
    EXPECT_EQ(second.body, first.body);
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].header("if-modified-since"), "");
    EXPECT_EQ(requests[1].header("if-modified-since"), modified);

    // Another URL has its own entry; without use_cache nothing is conditional.
    http_get(url + "&x=1", o);
    // The entry for this URL is already stored, so an empty header here shows that the option
    // decides, not the presence of an entry.
    http_get(url, quick());
    // The earlier list is a copy taken after two requests; it is fetched again to see the third
    // and fourth.
    requests = server.requests();
    EXPECT_EQ(requests[2].header("if-modified-since"), "");
    EXPECT_EQ(requests[3].header("if-modified-since"), "");
}

TEST(HttpGet, AStalledServerEndsByTheLowSpeedTimeoutOrSoonerByCtrlC) {
    http_test_server server([](const test_request&) {
        test_response r;
        r.body = std::string(4000, 'x');
        r.stall_after = 100;
        return r;
    });
    http_options o = quick();
    // With one try the elapsed time is that of a single timeout, not the sum of several.
    o.tries = 1;
    o.low_speed_limit = 1000;
    o.low_speed_time = 1;
    auto start = std::chrono::steady_clock::now();
    http_result r = http_get(server.url() + "/stall", o);
    EXPECT_EQ(r.outcome, HTTP_TIMEOUT) << r.message;
    EXPECT_LT(seconds_since(start), 8.0);
    // The part received before the stall must not be handed on as if it were an answer.
    EXPECT_TRUE(r.body.empty());

    // Ctrl-C ends it long before a 20-second timeout.
    o.low_speed_time = 20;
    break_flag = 0;
    // The flag is set directly, with no signal raised, while this thread is blocked in http_get
    // below.
    std::thread ctrl_c([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        break_flag = 1;
    });
    start = std::chrono::steady_clock::now();
    r = http_get(server.url() + "/stall", o);
    // Joined before the flag is cleared; otherwise a late thread could set it again and stop a
    // later test's transfer.
    ctrl_c.join();
    break_flag = 0;
    EXPECT_EQ(r.outcome, HTTP_STOPPED);
    EXPECT_LT(seconds_since(start), 5.0);
}

TEST(HttpGet, AnswersBeyondTheSizeCapAreRefused) {
    test_common::temp_dir dir("net_cap");
    http_test_server server([](const test_request&) {
        test_response r;
        r.body = std::string(5000, 'x');
        return r;
    });
    http_options o = quick();
    o.max_bytes = 4096;
    http_result r = http_get(server.url() + "/big", o);
    EXPECT_EQ(r.outcome, HTTP_TOO_LARGE);
    EXPECT_TRUE(r.body.empty());
    EXPECT_EQ(server.requests().size(), 1u);  // not retried

    const std::string file = dir.file("big.zip");
    r = http_download(server.url() + "/big", file, o);
    EXPECT_EQ(r.outcome, HTTP_TOO_LARGE);
    // Unlike a cut download, a refused one leaves no partial file to resume from.
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(file + ".part"));

    o.max_bytes = 5000;  // exactly the size fits
    r = http_get(server.url() + "/big", o);
    EXPECT_EQ(r.outcome, HTTP_OK);
    EXPECT_EQ(r.body.size(), 5000u);
}

TEST(HttpDownload, ACutDownloadIsResumedWhereItStopped) {
    test_common::temp_dir dir("net_resume");
    std::string bytes;
    // The repeating alphabet makes a wrong resume offset visible: byte 50000 must be 'C', since
    // 50000 % 26 is 2.
    for (int i = 0; i < 200000; ++i) bytes += char('A' + i % 26);
    std::atomic<int> calls{0};
    std::atomic<bool> honour_range{true};
    http_test_server server([&](const test_request& req) {
        test_response r = honour_range ? test_common::ranged(req, bytes) : test_response{};
        if (!honour_range) r.body = bytes;
        // Only the first request since calls was last zeroed is cut; the ones after it are sent in
        // full.
        if (calls++ == 0) r.cut_after = 50000;
        return r;
    });
    const std::string file = dir.file("19_Feb_2026_CSV.zip");
    std::vector<std::string> lines;
    http_options o = quick();
    // With a single try the cut ends the call, so the partial file can be examined before the
    // second call resumes it.
    o.tries = 1;
    // No delay before reporting, as a local transfer may be over before any progress would be due.
    o.progress_after = 0;
    o.progress = [&](const std::string& line) { lines.push_back(line); };
    http_result r = http_download(server.url() + "/extra/19_Feb_2026_CSV.zip", file, o);
    EXPECT_NE(r.outcome, HTTP_OK);
    EXPECT_FALSE(std::filesystem::exists(file));
    // An ASSERT, because file_size throws when the file is missing.
    ASSERT_TRUE(std::filesystem::exists(file + ".part"));
    EXPECT_EQ(std::filesystem::file_size(file + ".part"), 50000u);

    r = http_download(server.url() + "/extra/19_Feb_2026_CSV.zip", file, o);
    ASSERT_EQ(r.outcome, HTTP_OK) << r.message;
    // 206 means the server sent only the remaining 150000 bytes; the comparison below shows they
    // were joined to the first 50000.
    EXPECT_EQ(r.status, 206);
    EXPECT_EQ(test_common::read_file(file), bytes);
    EXPECT_FALSE(std::filesystem::exists(file + ".part"));
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].header("range"), "");
    EXPECT_EQ(requests[1].header("range"), "bytes=50000-");
    // The progress lines name bytes and a rate, and each transfer ends with "".
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("/s"), std::string::npos) << lines.front();
    EXPECT_EQ(lines.back(), "");

    // A server that ignores the range sends the whole file again: it is taken whole.
    std::filesystem::remove(file);
    // Zeroing the count makes the next download be cut again, leaving a partial file for the one
    // after it. Appending the full answer to that part would give too many bytes, which the last
    // comparison would catch.
    calls = 0;
    honour_range = false;
    r = http_download(server.url() + "/extra/19_Feb_2026_CSV.zip", file, o);
    EXPECT_NE(r.outcome, HTTP_OK);
    r = http_download(server.url() + "/extra/19_Feb_2026_CSV.zip", file, o);
    ASSERT_EQ(r.outcome, HTTP_OK) << r.message;
    EXPECT_EQ(test_common::read_file(file), bytes);
}

TEST(NetEnv, BaseAddressesAndCacheFolder) {
    // Cleared first, so that settings in the environment of the test run do not hide the built-in
    // addresses.
    unsetenv("WEATHER_URL");
    unsetenv("NASR_URL");
    EXPECT_EQ(weather_base_url(), "https://aviationweather.gov/api/data");
    EXPECT_EQ(nasr_base_url(), "https://nfdc.faa.gov/webContent/28DaySub");
    // Both trailing slashes must go, so that a path can be added with one slash of its own.
    setenv("WEATHER_URL", "http://127.0.0.1:9/api/data//", 1);
    EXPECT_EQ(weather_base_url(), "http://127.0.0.1:9/api/data");
    unsetenv("WEATHER_URL");

    setenv("XDG_CACHE_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(net_cache_dir(), "/tmp/xdg/zelm");
    // With this variable gone the folder falls back to .cache under HOME.
    unsetenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    // Copied into a string because the pointer from getenv may not survive the setenv below.
    std::string old_home = home ? home : "";
    setenv("HOME", "/home/pilot", 1);
    EXPECT_EQ(net_cache_dir(), "/home/pilot/.cache/zelm");
    setenv("HOME", old_home.c_str(), 1);
    EXPECT_EQ(url_escape("KSFO,KSNS"), "KSFO,KSNS");
    // The ampersand must be escaped or it would end the query parameter; the comma above stays, as
    // it separates the stations of a list.
    EXPECT_EQ(url_escape("a b&c"), "a%20b%26c");
}

}  // namespace
