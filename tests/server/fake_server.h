#pragma once

#include <nlohmann/json.hpp>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velkor::testing {

// What the fake server does with one request.
struct FakeAnswer {
    enum class Kind {
        Text,     // sends `frames` as text messages
        Binary,   // sends `frames` as binary messages
        Nothing,  // keeps the connection and never answers
        Drop,     // closes the TCP connection without a WebSocket goodbye
        Reset     // aborts the connection (RST)
    };
    Kind kind = Kind::Text;
    std::vector<std::string> frames;

    static FakeAnswer Text(std::string text) { return {Kind::Text, {std::move(text)}}; }
    static FakeAnswer Binary(std::string bytes) { return {Kind::Binary, {std::move(bytes)}}; }
    static FakeAnswer Nothing() { return {Kind::Nothing, {}}; }
    static FakeAnswer Drop() { return {Kind::Drop, {}}; }
    static FakeAnswer Reset() { return {Kind::Reset, {}}; }
    // {"id": request's id, "ok": true, "result": result}
    static FakeAnswer Ok(const nlohmann::json& request, nlohmann::json result);
};

// A WebSocket server in the test process that plays a broken or hostile server: each request a
// device sends goes to `script`, which says what to answer. `Honest` answers the few requests a
// device's start-up makes as the real server would, so a script only overrides what it breaks.
// Connections are served one at a time, on a thread of its own; stops when destroyed.
class FakeServer {
public:
    using Script = std::function<FakeAnswer(FakeServer& server, const nlohmann::json& request)>;
    struct Options {
        // Accept TCP connections but never answer the WebSocket handshake.
        bool silentHandshake = false;
    };

    explicit FakeServer(Script script);
    FakeServer(Script script, Options options);
    ~FakeServer();
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    std::string url() const { return "ws://127.0.0.1:" + std::to_string(port_); }
    // The requests seen so far, in order.
    std::vector<nlohmann::json> Requests() const;
    // How many requests with this op were seen.
    int Count(const std::string& op) const;

    // signIn, call "getTime", get, set, subscribe, unsubscribe answered like the real server, with
    // one in-memory tree of values by path.
    FakeAnswer Honest(const nlohmann::json& request);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

}  // namespace velkor::testing
