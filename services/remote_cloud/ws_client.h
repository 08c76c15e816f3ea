#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Velkor {

// "ws://host:port/path" taken apart; none for anything else (no TLS yet).
struct WsUrl {
    std::string host;
    std::string port;
    std::string target;
    static std::optional<WsUrl> Parse(const std::string& url);
};

// One WebSocket to a server, on an I/O thread of its own. Every handler runs on that thread.
// Each connection has a generation number: text sent for an older one is dropped, so nothing meant
// for a connection that closed reaches its successor.
class WsClient {
public:
    // The reason given when a server took the connection but never finished the handshake.
    static constexpr const char* kNoHandshake = "the server does not answer (no WebSocket handshake)";

    struct Handlers {
        std::function<void(std::uint64_t generation)> onOpen;
        std::function<void(std::string text)> onMessage;
        // After a failed attempt too; `reason` is for a person.
        std::function<void(std::uint64_t generation, const std::string& reason)> onClosed;
        // Every `tickSeconds` while the client runs, connected or not: for deadlines of its owner.
        std::function<void()> onTick;
    };
    struct Options {
        bool reconnect = true;
        double firstRetrySeconds = 0.25;  // doubled after each failure, up to maxRetrySeconds
        double maxRetrySeconds = 8.0;
        double connectTimeoutSeconds = 5.0;
        std::size_t maxMessageBytes = 16 * 1024 * 1024;
        double tickSeconds = 0.25;
    };

    // What went through the socket so far, as whole messages and their text's bytes (the frames'
    // few header bytes not counted), over every connection.
    struct Traffic {
        std::uint64_t messagesSent = 0, bytesSent = 0;
        std::uint64_t messagesReceived = 0, bytesReceived = 0;
    };

    WsClient(WsUrl url, Handlers handlers, Options options);
    // Stops and joins the I/O thread; no handler runs afterwards.
    ~WsClient();
    WsClient(const WsClient&) = delete;
    WsClient& operator=(const WsClient&) = delete;

    void Start();
    // Thread-safe.
    void Send(std::uint64_t generation, std::string text);
    // Thread-safe. Closes that connection as lost (`reason` goes to onClosed), then reconnects as
    // after any loss; a connection already gone is left alone.
    void Drop(std::uint64_t generation, std::string reason);
    void Stop();
    // Thread-safe.
    Traffic traffic() const;

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace Velkor
