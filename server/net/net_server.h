#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Velkor::server {

using ConnectionId = std::uint64_t;

struct HttpAnswer {
    using Headers = std::vector<std::pair<std::string, std::string>>;
    HttpAnswer() = default;
    HttpAnswer(int s, std::string type, std::string text, Headers more = {})
        : status(s), contentType(std::move(type)), body(std::move(text)), headers(std::move(more)) {}

    int status = 404;
    std::string contentType = "text/plain";
    std::string body;
    Headers headers;  // beside the type and the length
};

// Why the server closes a WebSocket; the code the peer sees follows from it.
enum class CloseKind {
    Normal,
    GoingAway,
    PolicyViolation,
    TooBig
};

// What the network layer hands up. Every call comes on the server's one thread.
class NetHandler {
public:
    virtual ~NetHandler() = default;
    virtual void OnOpen(ConnectionId id, const std::string& address) = 0;
    virtual void OnMessage(ConnectionId id, std::string text) = 0;
    virtual void OnClosed(ConnectionId id, const std::string& reason) = 0;
    virtual HttpAnswer OnHttpGet(const std::string& target) = 0;
    // SIGTERM or SIGINT arrived: the handler drains and then calls NetServer::Stop.
    virtual void OnStopRequested() = 0;
};

struct NetLimits {
    std::size_t maxMessageBytes = 64 * 1024;
    int maxConnectionsPerAddress = 32;
    std::size_t maxQueuedBytes = 8 * 1024 * 1024;  // a peer that reads slower than this is dropped
    // Threads beside the network thread that write a round's frames when it writes to many
    // connections: 0, the network thread writes every one.
    std::size_t sendThreads = 0;
    // Below this many connections a round is written by the network thread alone: waking the
    // sending threads would cost more than it saves.
    std::size_t parallelSendsFrom = 32;
    // Origins a WebSocket upgrade may name (a browser names the page that opened it); empty: any.
    std::vector<std::string> allowedOrigins;
};

// WebSocket and HTTP GET on one port, all on the thread that calls Run.
class NetServer {
public:
    NetServer(NetHandler& handler, NetLimits limits);
    ~NetServer();
    NetServer(const NetServer&) = delete;
    NetServer& operator=(const NetServer&) = delete;

    // Binds and listens; throws std::runtime_error with the reason. Answers the port bound (useful
    // with port 0).
    std::uint16_t Listen(const std::string& address, std::uint16_t port);
    // Turns SIGTERM and SIGINT into NetHandler::OnStopRequested.
    void HandleStopSignals();
    // Serves until Stop.
    void Run();
    // Stops accepting, closes what is open, and lets Run return once it is closed.
    void Stop();

    // Queues a text message; nothing happens for a connection that has gone.
    void Send(ConnectionId id, std::string text);
    // Sends what is queued, then closes with the reason.
    void Close(ConnectionId id, CloseKind kind, std::string reason);
    void Post(std::function<void()> fn);
    void After(std::chrono::milliseconds delay, std::function<void()> fn);
    std::size_t OpenConnections() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Velkor::server
