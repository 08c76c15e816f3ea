/*
 * Serves canned HTTP replies to tests from one background thread, which handles connections one
 * after another. Waiting is split into short polls so that the thread soon notices the stop flag
 * set by the destructor. The request lines are shared with the test's thread and guarded by the
 * mutex.
 */
#include "tests/core/local_http_server.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace velkor::testing {
namespace {

constexpr int kPollMs = 20;
constexpr auto kReadLimit = std::chrono::seconds(2);

int ListenOnLoopback(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname then writes the chosen one into addr,
    // in network byte order.
    addr.sin_port = 0;
    socklen_t len = sizeof(addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(fd, 8) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        throw std::runtime_error("bind/listen failed");
    }
    port = ntohs(addr.sin_port);
    return fd;
}

bool WaitReadable(int fd, const std::atomic<bool>& stop) {
    pollfd p{fd, POLLIN, 0};
    while (!stop) {
        // A result of 0 means the poll timed out, so the loop goes round and looks at stop again.
        const int r = ::poll(&p, 1, kPollMs);
        if (r > 0) return true;
        if (r < 0) return false;
    }
    return false;
}

}  // namespace

LocalHttpServer::LocalHttpServer(Reply reply) : reply_(std::move(reply)) {
    // Listening comes before the thread starts, so port_ is set and clients can connect once the
    // constructor returns.
    listenFd_ = ListenOnLoopback(port_);
    thread_ = std::thread([this] { Serve(); });
}

LocalHttpServer::~LocalHttpServer() {
    stop_ = true;
    // The thread uses the listening socket until it ends, so the join has to come before the
    // close.
    if (thread_.joinable()) thread_.join();
    if (listenFd_ >= 0) ::close(listenFd_);
}

std::vector<std::string> LocalHttpServer::RequestLines() const {
    std::lock_guard lock(mutex_);
    return requestLines_;
}

int LocalHttpServer::UnusedPort() {
    int port = 0;
    ::close(ListenOnLoopback(port));
    return port;
}

void LocalHttpServer::Serve() {
    std::vector<int> held;  // connections a silent server keeps open
    while (WaitReadable(listenFd_, stop_)) {
        const int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        std::string request;
        const auto deadline = std::chrono::steady_clock::now() + kReadLimit;
        char buffer[1024];
        while (request.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < deadline &&
               WaitReadable(fd, stop_)) {
            const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        {
            // Recorded before the reply goes out, so a client that has its answer will find its
            // line here. Without a line end, find gives npos and the whole text is kept.
            std::lock_guard lock(mutex_);
            requestLines_.push_back(request.substr(0, request.find("\r\n")));
        }
        if (reply_.silent) {
            // Closing the socket now would tell the client that the exchange is over, so it stays
            // open until the server stops.
            held.push_back(fd);
            continue;
        }
        const std::string response = "HTTP/1.1 " + std::to_string(reply_.status) + " Canned\r\n" +
                                     "Content-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                                     std::to_string(reply_.body.size()) + "\r\n\r\n" + reply_.body;
        ::send(fd, response.data(), response.size(), MSG_NOSIGNAL);
        ::close(fd);
    }
    for (int fd : held) ::close(fd);
}

}  // namespace velkor::testing
