#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velkor::testing {

// A one-thread HTTP server on 127.0.0.1 and an ephemeral port, for tests of web requests.
// It answers every request with the same canned response, or holds the connection open without
// answering (a slow server) until it is stopped. Stops itself when destroyed.
class LocalHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        bool silent = false;  // never answer
    };

    explicit LocalHttpServer(Reply reply);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int port() const { return port_; }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Request lines seen so far ("GET /path HTTP/1.1").
    std::vector<std::string> RequestLines() const;

    // A port on 127.0.0.1 that nothing listens on (bound, then released).
    static int UnusedPort();

private:
    void Serve();

    Reply reply_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> requestLines_;
    std::thread thread_;
};

}  // namespace velkor::testing
