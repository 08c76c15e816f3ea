#pragma once

#include "services/remote_cloud/ws_client.h"

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace velkor::testing {

// A device that speaks the server's protocol by hand, one request at a time, waiting for each
// answer (at most a minute: a server that does not answer fails the test, it does not hang it).
class TestClient {
public:
    explicit TestClient(const std::string& url);
    ~TestClient();

    bool open();
    void SendRaw(std::string text);
    // Sends {"id": n, "op": op, ...body} and waits for the answer with that id; none when the
    // connection closed first.
    std::optional<nlohmann::json> Request(const std::string& op, nlohmann::json body = nlohmann::json::object());
    // The same in two halves, for requests in flight together.
    std::int64_t Send(const std::string& op, nlohmann::json body = nlohmann::json::object());
    std::optional<nlohmann::json> Answer(std::int64_t id);
    std::optional<nlohmann::json> AnyAnswer();
    // The next subscription event, waiting for it.
    std::optional<nlohmann::json> NextEvent();
    // The next room frame in the compact form, as its bytes, waiting for it.
    std::optional<std::string> NextFrame();
    // Signs in anonymously (new account) or with `token`; answers the result.
    nlohmann::json SignIn(const std::string& token = "");
    // Waits for the server to close the connection, for as long as messages keep coming; answers
    // the reason, none when the server fell silent for a minute first.
    std::optional<std::string> WaitClosed();

private:
    std::optional<nlohmann::json> Take(std::deque<nlohmann::json>& from, const std::function<bool(const nlohmann::json&)>& match);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<nlohmann::json> answers_, events_;
    bool opened_ = false;
    std::optional<std::string> closed_;
    std::uint64_t generation_ = 0;
    std::uint64_t arrivals_ = 0;  // of anything: the open, each message, the close
    std::int64_t lastId_ = 0;
    std::unique_ptr<Velkor::WsClient> client_;
};

}  // namespace velkor::testing
