/*
 * Turns the callbacks of a WebSocket client into blocking calls that a test can make in sequence.
 * The handlers sort each incoming message into events_ or answers_, count it and wake the waiters,
 * while Take searches one of those queues for the message a caller wants. The state shared with
 * the handlers is guarded by mutex_, and changed_ is signalled after each change. A send first
 * waits for the connection to open, and a close ends the waits that would otherwise run to
 * kPatience.
 */
#include "tests/server/test_client.h"

#include "store/link/room_frame.h"

#include <chrono>
#include <functional>

namespace velkor::testing {
namespace {
// How long an answer may take on a machine whose every core is busy: generous, since a test that
// waits this long has failed anyway.
constexpr auto kPatience = std::chrono::seconds(60);
}  // namespace

TestClient::TestClient(const std::string& url) {
    Velkor::WsClient::Handlers h;
    h.onOpen = [this](std::uint64_t gen) {
        std::lock_guard lock(mutex_);
        ++arrivals_;
        opened_ = true;
        generation_ = gen;
        changed_.notify_all();
    };
    h.onMessage = [this](std::string text) {
        // A room frame is bytes: kept as they came, beside the events, never dumped.
        auto message = Velkor::IsCompactMessage(text) ? nlohmann::json{{"event", "frame"}, {"bytes", text}}
                                                      : nlohmann::json::parse(text, nullptr, false);
        // Parsing is finished before the lock is taken. Text that is not JSON becomes a discarded
        // value instead of an exception and is queued as an answer, where AnyAnswer can take it
        // and Answer passes over it.
        std::lock_guard lock(mutex_);
        ++arrivals_;
        if (message.is_object() && message.contains("event"))
            events_.push_back(std::move(message));
        else
            answers_.push_back(std::move(message));
        changed_.notify_all();
    };
    h.onClosed = [this](std::uint64_t, const std::string& reason) {
        std::lock_guard lock(mutex_);
        ++arrivals_;
        closed_ = reason;
        changed_.notify_all();
    };
    Velkor::WsClient::Options options;
    // A close has to be final: closed_ is never cleared, and the waits treat it as the end.
    options.reconnect = false;
    client_ = std::make_unique<Velkor::WsClient>(*Velkor::WsUrl::Parse(url), std::move(h), options);
    client_->Start();
}

// Stopped in the body, while the mutex and queues that the handlers touch still exist.
TestClient::~TestClient() { client_->Stop(); }

bool TestClient::open() {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, kPatience, [&] { return opened_ || closed_; });
    return opened_ && !closed_;
}

void TestClient::SendRaw(std::string text) {
    // Nothing is sent on a connection that did not open or has closed. The caller notices when no
    // answer comes.
    if (!open()) return;
    std::uint64_t gen;
    {
        // The generation is copied under the lock, which is released before the client is called.
        std::lock_guard lock(mutex_);
        gen = generation_;
    }
    client_->Send(gen, std::move(text));
}

std::optional<nlohmann::json> TestClient::Take(std::deque<nlohmann::json>& from,
                                               const std::function<bool(const nlohmann::json&)>& match) {
    std::unique_lock lock(mutex_);
    std::optional<nlohmann::json> found;
    // The predicate does the taking itself, under the lock: it moves the first match out, erases
    // it and ends the wait. The queue is searched before closed_ is looked at, so a message that
    // arrived before the close is still delivered. Messages that do not match stay queued for
    // other callers.
    changed_.wait_for(lock, kPatience, [&] {
        for (auto it = from.begin(); it != from.end(); ++it)
            if (match(*it)) {
                found = std::move(*it);
                from.erase(it);
                return true;
            }
        return closed_.has_value();
    });
    return found;
}

std::int64_t TestClient::Send(const std::string& op, nlohmann::json body) {
    // Ids start at 1 and are counted without the lock, so sends belong to one thread. An "id" or
    // "op" already in the body is overwritten.
    const std::int64_t id = ++lastId_;
    body["id"] = id;
    body["op"] = op;
    SendRaw(body.dump());
    return id;
}

std::optional<nlohmann::json> TestClient::Answer(std::int64_t id) {
    // A message without an id yields null, which equals no number, so answers may be taken in
    // another order than they came.
    return Take(answers_, [id](const nlohmann::json& m) { return m.is_object() && m.value("id", nlohmann::json()) == id; });
}

std::optional<nlohmann::json> TestClient::AnyAnswer() {
    return Take(answers_, [](const nlohmann::json&) { return true; });
}

std::optional<nlohmann::json> TestClient::Request(const std::string& op, nlohmann::json body) {
    return Answer(Send(op, std::move(body)));
}

std::optional<nlohmann::json> TestClient::NextEvent() {
    return Take(events_, [](const nlohmann::json& m) { return m.value("event", "") != "frame"; });
}

std::optional<std::string> TestClient::NextFrame() {
    auto frame = Take(events_, [](const nlohmann::json& m) { return m.value("event", "") == "frame"; });
    if (!frame) return std::nullopt;
    return (*frame)["bytes"].get<std::string>();
}

nlohmann::json TestClient::SignIn(const std::string& token) {
    nlohmann::json body = nlohmann::json::object();
    if (!token.empty()) body["token"] = token;
    auto answer = Request("signIn", body);
    return answer ? *answer : nlohmann::json();
}

std::optional<std::string> TestClient::WaitClosed() {
    std::unique_lock lock(mutex_);
    // A long burst before the close may take minutes under the sanitizers on a busy machine: the
    // wait gives up only once nothing at all has arrived for kPatience.
    for (;;) {
        // Read under the lock, so an arrival after this point makes the count differ and starts a
        // new wait. With a message every 50 seconds the loop goes on; after 60 silent seconds the
        // count is unchanged and closed_ is returned empty.
        const std::uint64_t seen = arrivals_;
        changed_.wait_for(lock, kPatience, [&] { return closed_.has_value() || arrivals_ != seen; });
        if (closed_ || arrivals_ == seen) return closed_;
    }
}

}  // namespace velkor::testing
