// A small HTTP/1.1 server of the tests' own on 127.0.0.1, so that the download layer and
// the programs on it meet a real socket and never the network.
//
// The server listens on a free port of the loopback address from its construction and
// stops (every connection closed, every thread joined) when it goes. Each connection
// carries one request; the handler turns it into an answer, which may also be cut after
// some bytes of its body (the connection is closed, as a dropped line would) or stall
// there (nothing more is sent until the server stops, at most `STALL_LIMIT`). Every
// request is kept for the test to look at.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace test_common {

struct test_request {
    std::string method, path, query;             // "/api/data/metar", "ids=KSFO&format=json"
    std::map<std::string, std::string> headers;  // names in lower case
    std::string header(const std::string& name) const {
        auto it = headers.find(name);
        return it == headers.end() ? "" : it->second;
    }
};

struct test_response {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::size_t cut_after = std::string::npos;    // close after this many body bytes
    std::size_t stall_after = std::string::npos;  // hang after this many body bytes
};

// An HTTP date: "Sat, 02 Jan 2027 20:00:00 GMT".
inline std::string http_date(std::time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S GMT", &tm);
    return buf;
}

// The answer to a request for `bytes` that honours "Range: bytes=N-".
inline test_response ranged(const test_request& req, const std::string& bytes) {
    test_response r;
    std::string range = req.header("range");
    if (range.rfind("bytes=", 0) == 0) {
        std::size_t from = std::stoul(range.substr(6));
        if (from >= bytes.size()) {
            r.status = 416;
            return r;
        }
        r.status = 206;
        r.body = bytes.substr(from);
        r.headers.push_back({"Content-Range", "bytes " + std::to_string(from) + "-" +
                                                  std::to_string(bytes.size() - 1) + "/" +
                                                  std::to_string(bytes.size())});
        return r;
    }
    r.body = bytes;
    return r;
}

class http_test_server {
  public:
    using handler = std::function<test_response(const test_request&)>;
    static constexpr auto STALL_LIMIT = std::chrono::seconds(30);

    explicit http_test_server(handler h) : handler_(std::move(h)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (listener_ < 0) throw std::runtime_error("socket");
        int one = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        socklen_t len = sizeof a;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(listener_, 16) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
            ::close(listener_);
            throw std::runtime_error("bind 127.0.0.1");
        }
        port_ = ntohs(a.sin_port);
        acceptor_ = std::thread([this] { accept_loop(); });
    }

    ~http_test_server() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        stop_cv_.notify_all();
        acceptor_.join();
        for (std::thread& t : workers_) t.join();
        ::close(listener_);
    }
    http_test_server(const http_test_server&) = delete;
    http_test_server& operator=(const http_test_server&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

    std::vector<test_request> requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

  private:
    void accept_loop() {
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (stopping_) return;
            }
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) continue;
            std::lock_guard<std::mutex> lock(mutex_);
            workers_.emplace_back([this, fd] { serve(fd); });
        }
    }

    bool stopping() {
        std::lock_guard<std::mutex> lock(mutex_);
        return stopping_;
    }

    // Reads up to the end of the headers; false when the client went or the server stops.
    bool read_head(int fd, std::string& head) {
        char buf[4096];
        while (head.find("\r\n\r\n") == std::string::npos) {
            if (stopping() || head.size() > 65536) return false;
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return false;
            head.append(buf, std::size_t(n));
        }
        return true;
    }

    static test_request parse(const std::string& head) {
        test_request r;
        std::size_t eol = head.find("\r\n");
        std::string first = head.substr(0, eol);
        std::size_t sp1 = first.find(' '), sp2 = first.rfind(' ');
        r.method = first.substr(0, sp1);
        std::string target = first.substr(sp1 + 1, sp2 - sp1 - 1);
        std::size_t q = target.find('?');
        r.path = target.substr(0, q);
        if (q != std::string::npos) r.query = target.substr(q + 1);
        std::size_t at = eol + 2;
        while (at < head.size()) {
            std::size_t end = head.find("\r\n", at);
            if (end == std::string::npos || end == at) break;
            std::string line = head.substr(at, end - at);
            std::size_t colon = line.find(':');
            if (colon != std::string::npos) {
                std::string name = line.substr(0, colon);
                for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
                std::size_t v = line.find_first_not_of(' ', colon + 1);
                r.headers[name] = v == std::string::npos ? "" : line.substr(v);
            }
            at = end + 2;
        }
        return r;
    }

    static bool send_all(int fd, const char* data, std::size_t n) {
        while (n > 0) {
            ssize_t k = ::send(fd, data, n, MSG_NOSIGNAL);
            if (k <= 0) return false;
            data += k;
            n -= std::size_t(k);
        }
        return true;
    }

    void serve(int fd) {
        std::string head;
        if (read_head(fd, head)) {
            test_request req = parse(head);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                requests_.push_back(req);
            }
            test_response res = handler_(req);
            std::string out = "HTTP/1.1 " + std::to_string(res.status) + " X\r\n";
            bool bodyless = res.status == 204 || res.status == 304;
            if (!bodyless) out += "Content-Length: " + std::to_string(res.body.size()) + "\r\n";
            for (const auto& [name, value] : res.headers) out += name + ": " + value + "\r\n";
            out += "Connection: close\r\n\r\n";
            std::size_t body = bodyless ? 0 : res.body.size();
            std::size_t stop_at = std::min({body, res.cut_after, res.stall_after});
            out.append(res.body, 0, stop_at);
            send_all(fd, out.data(), out.size());
            if (res.stall_after != std::string::npos && stop_at == res.stall_after) {
                std::unique_lock<std::mutex> lock(mutex_);
                stop_cv_.wait_for(lock, STALL_LIMIT, [this] { return stopping_; });
            }
        }
        ::close(fd);
    }

    handler handler_;
    int listener_ = -1;
    int port_ = 0;
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::condition_variable stop_cv_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
    std::vector<test_request> requests_;
};

}  // namespace test_common
