/*
 * Carries sign-in, database and function calls to a cloud server as JSON messages over one
 * WebSocket connection, and room updates as compact frames. The three service classes hold no
 * connection of their own: they share one State, which numbers requests, keeps their callbacks
 * until an answer, a timeout or a lost link settles them, and remembers subscriptions so they can
 * be sent again. Socket events arrive on the I/O thread and are posted to the main loop, where
 * State changes without locks. The link must open, and be signed in where an account is stored,
 * before start-up is reported ready. A seat link uses the same machinery but shows a one-time
 * ticket instead of an account.
 */
#include "services/remote_cloud/remote_cloud_backend.h"

#include "engine/io/files.h"
#include "engine/log/log.h"
#include "engine/loop/application.h"
#include "engine/util/bounded_json.h"
#include "services/remote_cloud/server_link.h"
#include "services/remote_cloud/ws_client.h"
#include "store/link/protocol_version.h"
#include "store/sqlite/push_key.h"
#include "store/tree/cloud_error.h"
#include "store/tree/database_path.h"

#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <map>
#include <utility>

namespace Velkor {
namespace {

using nlohmann::json;

// Real seconds a request waits for its answer before the server counts as not answering.
constexpr double kRequestTimeoutSeconds = 8.0;
// Messages read from the socket and not yet handled on the main loop. Past this the server sends
// faster than the device can read, and the connection is left rather than the queue grown.
constexpr int kMaxBacklog = 4096;

// Shared with the I/O thread's handlers.
struct Backlog {
    // Raised on the I/O thread when a message is posted and lowered on the main loop when its turn
    // comes, hence atomic.
    std::atomic<int> queued{0};
    // Once set, further messages are discarded on the I/O thread until a new connection opens.
    std::atomic<bool> flooded{false};
};

// Wall-clock time, used for push keys. Deadlines and the time without a server use the steady
// clock instead, so a change of the device's clock can't expire requests.
std::int64_t NowMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A member that should be text; empty when it is missing or of another type.
std::string TextMember(const json& object, const char* name) {
    // The type is checked before get, which would throw on a number or an object.
    auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Why an answer says a request failed, whatever shape its "error" has.
std::string ErrorCode(const json& message) {
    auto it = message.find("error");
    if (it == message.end() || !it->is_object()) return "error";
    auto code = it->find("code");
    return code != it->end() && code->is_string() ? code->get<std::string>() : "error";
}

// Joins code and message: {"error": {"code": "denied", "message": "no access"}} gives "denied: no
// access". An "error" that is plain text is returned as it is, and an object without a code starts
// with "error: ".
std::string ErrorText(const json& message) {
    auto it = message.find("error");
    if (it == message.end()) return "no reason given";
    if (it->is_string()) return it->get<std::string>();
    if (!it->is_object()) return "no reason given";
    auto text = it->find("message");
    return ErrorCode(message) + ": " + (text != it->end() && text->is_string() ? text->get<std::string>() : "no reason given");
}

}  // namespace

// Everything the services share. It has no locks, so its members are to be used from the main
// loop. It must be owned by a shared_ptr: the posted callbacks hold it weakly and do nothing once
// it is gone.
struct RemoteCloudBackend::State : std::enable_shared_from_this<State> {
    // Why a request has no result: the server's code ("" when no answer came) and a text for a person.
    struct Failure {
        std::string code;
        std::string text;
    };
    // Exactly one of the two is set: the answer's result, or why there is none.
    using Reply = std::function<void(const json* result, const Failure* error)>;
    // A request sent and not yet answered. Whoever settles it takes it out of the map before
    // calling the reply, so a reply runs once.
    struct Pending {
        Reply reply;
        std::chrono::steady_clock::time_point deadline;
    };
    // What is needed to subscribe again after a reconnect. The Subscribe methods each fill one of
    // the three handlers, and SendSubscribe picks the form to ask for by which one is set.
    struct Subscription {
        std::string path;
        IRealtimeDatabase::ValueHandler handler;    // a value subscription's
        IRealtimeDatabase::ChangesHandler changes;  // a delta subscription's
        IRealtimeDatabase::FrameHandler frames;     // a room's compact stream
    };

    State(engine::Application& a, std::string u, std::filesystem::path f)
        : app(a), url(std::move(u)), accountFile(std::move(f)) {}

    engine::Application& app;
    std::string url;
    std::filesystem::path accountFile;
    // Not empty when the address or the account file can't be used. Start then returns without
    // making a client, and CheckAndFixDependenciesAsync reports the text.
    std::string openError;
    // Null until Start has passed its checks, and again after Dispose.
    std::unique_ptr<WsClient> client;
    bool connected = false;
    // Stays true after the first connection. It tells a failed start-up from a later loss, and a
    // seat link's first connection from a repeated one.
    bool everConnected = false;
    std::chrono::steady_clock::time_point lostAt;  // when the link last went down
    // The number WsClient gave the current connection. Passing it to Send and Drop ties the call
    // to that connection rather than to a later one.
    std::uint64_t generation = 0;
    std::string lastError = "not connected yet";
    // Raised before use, so the first request is 1. It isn't reset on a reconnect, so an id is
    // never shared by an old and a new request.
    std::int64_t lastRequest = 0;
    std::map<std::int64_t, Pending> pending;
    // Set when a request went unanswered or the server refused this game's version; cleared by
    // the next answer.
    bool notAnswering = false;
    bool needsUpdate = false;
    // Kept while the link is down, so that Opened can send the entries again under the same ids.
    std::map<IRealtimeDatabase::SubscriptionId, Subscription> subscriptions;
    // Raised before use, so real ids start at 1 and 0 is free to mean "not subscribed".
    IRealtimeDatabase::SubscriptionId lastSubscription = 0;
    // Null when signed out. A change puts a new object here, so a pointer handed out earlier keeps
    // showing the user as it was.
    std::shared_ptr<const AuthUser> user;
    std::string token;
    // Completed once, through SetReady or Dispose. It tells the outcome of start-up, not the
    // present state of the link.
    engine::CompletionSource<DependencyStatus> ready;
    engine::Event<>* stateChanged = nullptr;
    PushKeyGenerator keys;
    // Held by the handlers as well, so the I/O thread can go on counting without touching State.
    std::shared_ptr<Backlog> backlog = std::make_shared<Backlog>();
    bool compactRooms = true;
    // A seat link's: the ticket until it is shown, and what the hosting server answered.
    bool seatLink = false;
    std::string ticket;
    json seat;
    json seatAnswer;
    std::string seatRefusal;

    // Separate from the constructor because shared_from_this works only once a shared_ptr owns the
    // object. The account is loaded before the client starts, since Opened looks at the token to
    // decide whether to sign in.
    void Start() {
        auto parsed = WsUrl::Parse(url);
        if (!parsed) {
            openError = "\"" + url + "\" is not a server address (ws://HOST:PORT)";
            return;
        }
        // A seat link has an empty account path and is identified by its ticket, so there is
        // nothing to load.
        if (!seatLink) {
            engine::RemoveStaleTemporaries(accountFile);
            LoadAccount();
            if (!openError.empty()) return;
        }
        std::weak_ptr<State> weak = shared_from_this();
        // The handlers run on the I/O thread: each only posts to the main loop.
        WsClient::Handlers handlers;
        // The application is captured by reference of its own, not through State, so the I/O
        // thread never reads State. Only the flood mark is cleared here: messages of an earlier
        // connection that still wait on the main loop remain counted until they are handled.
        handlers.onOpen = [weak, &app = app, backlog = backlog](std::uint64_t gen) {
            backlog->flooded = false;
            app.Post([weak, gen] {
                if (auto s = weak.lock()) s->Opened(gen);
            });
        };
        handlers.onMessage = [weak, &app = app, backlog = backlog](std::string text) {
            if (backlog->flooded) return;
            // fetch_add returns the count before this message. With 4095 waiting the message is
            // taken as number 4096; with 4096 waiting it is refused, the count is put back and the
            // flood is reported once.
            if (backlog->queued.fetch_add(1) >= kMaxBacklog) {
                backlog->queued.fetch_sub(1);
                backlog->flooded = true;
                app.Post([weak] {
                    if (auto s = weak.lock()) s->Flooded();
                });
                return;
            }
            app.Post([weak, backlog, text = std::move(text)] {
                // Counted off before the weak pointer is tried, so the count stays right even when
                // State is already gone.
                backlog->queued.fetch_sub(1);
                if (auto s = weak.lock()) s->Received(text);
            });
        };
        handlers.onClosed = [weak, &app = app](std::uint64_t gen, const std::string& reason) {
            app.Post([weak, gen, reason] {
                if (auto s = weak.lock()) s->Closed(gen, reason);
            });
        };
        // Request deadlines are checked on the client's tick, so a request may wait somewhat
        // longer than its limit.
        handlers.onTick = [weak, &app = app] {
            app.Post([weak] {
                if (auto s = weak.lock()) s->ExpireOverdue();
            });
        };
        client = std::make_unique<WsClient>(*parsed, std::move(handlers), WsClient::Options{});
        client->Start();
    }

    // The file is one JSON object keyed by server address, so a device can hold an account on
    // several servers. No file, or no entry for this address, simply means no account yet. Damage
    // sets openError, which keeps Start from connecting and a new account from being written over
    // the old one.
    void LoadAccount() {
        std::error_code ec;
        if (!std::filesystem::exists(accountFile, ec)) return;
        const auto text = engine::ReadFile(accountFile);
        const auto all = text ? engine::ParseBoundedJson(*text) : json();
        if (!text || all.is_discarded() || !all.is_object()) {
            openError = "the server account file " + accountFile.string() + " is damaged; it was left untouched";
            return;
        }
        auto it = all.find(url);
        if (it == all.end() || !it->is_object()) return;
        const auto& a = *it;
        // Both are checked before either is stored, so a user is never loaded without its token.
        if (!a.contains("userId") || !a["userId"].is_string() || !a.contains("token") || !a["token"].is_string()) {
            openError = "the server account file " + accountFile.string() + " is damaged; it was left untouched";
            return;
        }
        auto u = std::make_shared<AuthUser>();
        u->userId = a["userId"].get<std::string>();
        u->displayName = TextMember(a, "displayName");
        user = std::move(u);
        token = a["token"].get<std::string>();
    }

    // Reads the file again and changes just this server's entry, so accounts on other servers
    // survive. With no user set the entry is removed, so callers must update user and token first.
    // Throws CloudError when the file can't be written.
    void SaveAccount() {
        json all = json::object();
        if (auto text = engine::ReadFile(accountFile)) {
            auto parsed = engine::ParseBoundedJson(*text);
            if (parsed.is_object()) all = std::move(parsed);
        }
        if (user)
            all[url] = {{"userId", user->userId}, {"token", token}, {"displayName", user->displayName}};
        else
            all.erase(url);
        if (!engine::WriteFileAtomically(accountFile, all.dump(2)))
            throw CloudError("can't store this device's account in " + accountFile.string());
        std::error_code ec;  // the token signs the account in: for this user's eyes only
        std::filesystem::permissions(accountFile, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::replace, ec);
    }

    std::string Unreachable() const { return "the server " + url + " can't be reached: " + lastError; }

    // Sends one request and arranges for its reply. With no connection the reply runs at once,
    // before Send returns, so callers must have their state in order first. Otherwise it runs
    // later from Received, ExpireOverdue or FailPending. The body must be a JSON object, as "id"
    // and "op" are added to it.
    void Send(const std::string& op, json body, Reply reply) {
        if (!connected || !client) {
            const Failure why{"", Unreachable()};
            reply(nullptr, &why);
            return;
        }
        const std::int64_t id = ++lastRequest;
        body["id"] = id;
        body["op"] = op;
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(kRequestTimeoutSeconds));
        pending.emplace(id, Pending{std::move(reply), deadline});
        // By default dump throws on text that isn't valid UTF-8. With replace, such bytes, in a
        // display name for instance, become the replacement character and the request still goes
        // out.
        client->Send(generation, body.dump(-1, ' ', false, json::error_handler_t::replace));
    }

    // Turns the callback of Send into something to await. A failure is thrown as a CloudError with
    // the text alone; code that needs the server's error code must use Send. The arguments are
    // taken by value so that the coroutine owns them.
    engine::Task<json> Request(std::string op, json body) {
        engine::CompletionSource<json> source;
        Send(op, std::move(body), [source](const json* result, const Failure* error) mutable {
            if (result)
                source.SetResult(*result);
            else
                source.SetException(std::make_exception_ptr(CloudError(error->text)));
        });
        co_return co_await source.GetTask();
    }

    // The first status stands and later ones are ignored, so this may be called on every
    // reconnect. It logs lastError, which must therefore be set before a failure is reported.
    void SetReady(DependencyStatus status) {
        if (ready.IsCompleted()) return;
        if (status != DependencyStatus::Available)
            engine::Log::Error("[RemoteCloudBackend:CheckAndFixDependenciesAsync] {0}", lastError);
        ready.SetResult(status);
    }

    void Opened(std::uint64_t gen) {
        // Set before anything is sent, because Send refuses while connected is false and uses
        // generation to address the connection.
        connected = true;
        generation = gen;
        if (seatLink) return ShowTicket(gen);
        if (everConnected) engine::Log::Info("[RemoteCloudBackend:Connection] connected to {0} again", url);
        everConnected = true;
        // No account is stored yet. The link is usable as it is, and SignInAnonymouslyAsync asks
        // for an account when the game wants one.
        if (token.empty()) {
            SetReady(DependencyStatus::Available);
            return;
        }
        // A new connection is signed in again before anything else goes out on it.
        Send("signIn", {{"token", token}, {"protocol", kProtocolVersion}}, [this](const json* result, const Failure* error) {
            if (!result) {
                // Only a server's own refusal says the account is wrong; no answer says nothing of it.
                lastError = error->code.empty() || error->code == kUnsupportedVersionCode
                                ? error->text
                                : "the server refused this device's account: " + error->text;
                engine::Log::Error("[RemoteCloudBackend:SignIn] {0}", lastError);
                SetReady(DependencyStatus::UnavailableInvalid);
                return;
            }
            SetReady(DependencyStatus::Available);
        });
        // These follow the sign-in on the same connection without waiting for its answer. They
        // include subscriptions made while the link was down.
        for (const auto& [id, sub] : subscriptions) SendSubscribe(id, sub);
    }

    // A seat link's one handshake. A hosting server that comes back has lost the room, and the
    // ticket is spent: the link stays down, so the match sees its server gone.
    void ShowTicket(std::uint64_t gen) {
        if (everConnected) {
            // Cleared before the drop so that Closed doesn't take this for a new loss: lostAt
            // keeps the time the first connection went, and SecondsWithoutServer goes on counting
            // from there.
            connected = false;
            client->Drop(gen, "the seat on " + url + " is gone with its server");
            return;
        }
        everConnected = true;
        // The exchange empties the stored ticket as it goes into the message, so it can't be shown
        // twice.
        json body = {{"ticket", std::exchange(ticket, {})}, {"seat", seat}, {"protocol", kProtocolVersion}};
        Send("joinWithTicket", std::move(body), [this](const json* result, const Failure* error) {
            if (!result) {
                seatRefusal = error->text;
                lastError = "the server " + url + " refused the seat: " + error->text;
                SetReady(DependencyStatus::UnavailableInvalid);
                return;
            }
            // Stored before SetReady, so whoever awaits readiness finds the answer in place.
            seatAnswer = *result;
            SetReady(DependencyStatus::Available);
        });
    }

    // A good answer needs no handling, as the data comes in separate events carrying the same
    // "sub". A refusal is logged and the entry stays, so it is asked for again on the next
    // connection.
    void SendSubscribe(IRealtimeDatabase::SubscriptionId id, const Subscription& sub) {
        json body = {{"sub", id}, {"path", sub.path}};
        if (sub.changes) body["deltas"] = true;
        if (sub.frames) body["form"] = "compact";
        Send("subscribe", std::move(body), [path = sub.path](const json*, const Failure* error) {
            if (error) engine::Log::Error("[RemoteCloudBackend:SubscribeValueChanged] {0}: {1}", path, error->text);
        });
    }

    void Closed(std::uint64_t gen, const std::string& reason) {
        if (connected && gen != generation) return;  // an older connection's last word
        // Logs the loss of a live link and failures before the first connection. Failed attempts
        // to reconnect after that are left out, or they would fill the log while a server is down.
        if (connected || !everConnected)
            engine::Log::Warning("[RemoteCloudBackend:Connection] {0}: {1}", url, reason);
        // Only a live link sets the time, so repeated failed attempts don't restart the count.
        if (connected) lostAt = std::chrono::steady_clock::now();
        connected = false;
        lastError = reason;
        if (reason == WsClient::kNoHandshake) notAnswering = true;
        // Nothing was ever reached, so start-up ends as unavailable instead of waiting for a later
        // attempt. Unreachable quotes lastError, which is why that is set above.
        if (!everConnected) {
            if (seatLink) seatRefusal = Unreachable();
            SetReady(DependencyStatus::UnavailableOther);
        }
        FailPending("the connection to " + url + " was lost: " + reason);
    }

    // Decodes a compact room frame and hands it to its subscription. Frames for an unknown id,
    // such as one just unsubscribed, or for a subscription of another form are dropped.
    void ReceivedFrame(const std::string& bytes) {
        std::string why;
        const RoomFrame frame = DecodeRoomFrame(bytes, why);
        if (!why.empty()) {
            engine::Log::Error("[RemoteCloudBackend:Receive] {0}", why);
            return;
        }
        auto it = subscriptions.find(frame.sub);
        if (it == subscriptions.end() || !it->second.frames) return;
        const auto handler = it->second.frames;  // the handler may unsubscribe itself
        handler(frame);
    }

    // The map is emptied before any reply runs, because a reply may send a new request and so
    // change the map being walked.
    void FailPending(const std::string& why) {
        auto failed = std::move(pending);
        pending.clear();
        const Failure failure{"", why};
        for (auto& [id, p] : failed) p.reply(nullptr, &failure);
    }

    // A request past its deadline fails, and the connection it went on is dropped: a server that
    // holds one answer back is as good as gone, and further calls should fail at once, not wait.
    void ExpireOverdue() {
        const auto now = std::chrono::steady_clock::now();
        // Replies are gathered first and called after the walk, since one of them might add to
        // pending or remove from it.
        std::vector<Reply> overdue;
        for (auto it = pending.begin(); it != pending.end();) {
            if (it->second.deadline > now) {
                ++it;
                continue;
            }
            overdue.push_back(std::move(it->second.reply));
            it = pending.erase(it);
        }
        if (overdue.empty()) return;
        notAnswering = true;
        const Failure failure{"", fmt::format("the server {0} does not answer (nothing for {1} s)", url, kRequestTimeoutSeconds)};
        engine::Log::Error("[RemoteCloudBackend:Request] {0}", failure.text);
        if (client && connected) client->Drop(generation, failure.text);
        for (auto& reply : overdue) reply(nullptr, &failure);
    }

    // Runs on the main loop after the I/O thread has begun to discard messages. Some are already
    // lost, so the connection is dropped instead of going on with gaps.
    void Flooded() {
        const std::string reason = fmt::format("the server sends faster than this device reads (over {0} messages waiting)", kMaxBacklog);
        engine::Log::Error("[RemoteCloudBackend:Receive] {0}", reason);
        if (client && connected) client->Drop(generation, reason);
    }

    // Sorts a message into one of three kinds: a compact room frame, an event for a subscription,
    // or the answer to a request by its "id".
    void Received(const std::string& text) {
        if (IsCompactMessage(text)) return ReceivedFrame(text);
        std::string why;
        const json message = engine::ParseBoundedJson(text, engine::kMaxJsonDepth, &why);
        if (!message.is_object()) {
            // Whatever it answered can't be matched to a request: a server that breaks the protocol
            // is left, and what waited on it fails with the reason instead of timing out.
            const std::string reason =
                "the server sent a message that is not a JSON object" + (why.empty() ? std::string() : " (" + why + ")");
            engine::Log::Error("[RemoteCloudBackend:Receive] {0}", reason);
            if (client && connected) client->Drop(generation, reason);
            return;
        }
        // Any well-formed object shows the server is alive, an event as much as an answer.
        notAnswering = false;
        if (message.contains("event")) {
            if (!message.contains("sub") || !message["sub"].is_number_integer()) return;
            auto it = subscriptions.find(message["sub"].get<IRealtimeDatabase::SubscriptionId>());
            // Normal after an Unsubscribe: the server may have sent the event before it learned of
            // it.
            if (it == subscriptions.end()) return;
            const Subscription sub = it->second;  // the handler may unsubscribe itself
            if (!message["event"].is_string()) return;
            // A handler that can't take what the server sent says so; the link goes on.
            try {
                if (message["event"] == "value") {
                    const json value = message.contains("value") ? message["value"] : json();
                    // A delta subscription gets the whole node as a single change with an empty
                    // path, meaning the subscribed node itself. Later deltas name paths below it.
                    if (sub.changes)
                        sub.changes({{"", value}});
                    else
                        sub.handler(value);
                } else if (message["event"] == "delta" && sub.changes && message.contains("changes") &&
                           message["changes"].is_array()) {
                    std::vector<IRealtimeDatabase::Change> changes;
                    // Entries without a text path are skipped and the rest still delivered. A
                    // change without a "value" is passed on as null.
                    for (const auto& c : message["changes"])
                        if (c.is_object() && c.contains("path") && c["path"].is_string())
                            changes.push_back({c["path"].get<std::string>(), c.contains("value") ? c["value"] : json()});
                    sub.changes(changes);
                }
            } catch (const std::exception& e) {
                engine::Log::Error("[RemoteCloudBackend:Receive] {0}: the server's data was refused: {1}", sub.path, e.what());
            }
            return;
        }
        if (!message.contains("id") || !message["id"].is_number_integer()) {
            if (message.contains("error")) engine::Log::Error("[RemoteCloudBackend:Receive] {0}", ErrorText(message));
            return;
        }
        auto it = pending.find(message["id"].get<std::int64_t>());
        // An answer that comes after its request has expired finds nothing here and is ignored.
        if (it == pending.end()) return;
        // Taken out before it is called: the reply may send another request, and this one must not
        // be failed again later.
        auto reply = std::move(it->second.reply);
        pending.erase(it);
        const auto ok = message.find("ok");
        // Only a boolean true counts as success. {"ok": 1} is treated as malformed, and {"ok":
        // false} as a refusal with the server's reason.
        if (ok != message.end() && ok->is_boolean() && ok->get<bool>()) {
            const json result = message.contains("result") ? message["result"] : json::object();
            reply(&result, nullptr);
            return;
        }
        Failure failure{ErrorCode(message), ErrorText(message)};
        if (failure.code == kUnsupportedVersionCode) {
            needsUpdate = true;
            failure.text = kUpdateTheGameMessage;
            engine::Log::Error("[RemoteCloudBackend:SignIn] {0}", failure.text);
        } else if (ok == message.end() || !ok->is_boolean()) {
            failure.text = "the server's answer is malformed (no \"ok\" flag)";
        }
        reply(nullptr, &failure);
    }

    // Closes the link and settles whatever still waits. It may run more than once, from the ending
    // world, the owner or the destructor; a second call finds nothing left to settle. Pending
    // requests fail last, when connected is already false, so a reply that tries again is refused
    // at once instead of being left waiting.
    void Dispose() {
        if (client) client->Stop();
        client.reset();
        connected = false;
        lastError = "the cloud back end was closed";
        // Set directly and not through SetReady, so closing during start-up isn't logged as an
        // error.
        if (!ready.IsCompleted()) ready.SetResult(DependencyStatus::UnavailableOther);
        FailPending(lastError);
    }
};

// Signs the device in and keeps the account in State and in the account file. StateChanged is
// raised after the file is written, so its listeners see the new user already stored.
class RemoteCloudBackend::Auth : public IAuthService {
public:
    explicit Auth(State& s) : s_(s) { s_.stateChanged = &StateChanged; }

    std::shared_ptr<const AuthUser> CurrentUser() const override { return s_.user; }

    engine::Task<std::shared_ptr<const AuthUser>> SignInAnonymouslyAsync() override {
        // An account loaded from the file counts as signed in, so no second one is requested.
        if (s_.user) co_return s_.user;
        // Without a token this asks the server for an account; Opened uses the same call with the
        // token to resume one.
        json body = {{"protocol", kProtocolVersion}};
        const json r = co_await s_.Request("signIn", std::move(body));
        if (!r.contains("userId") || !r["userId"].is_string() || !r.contains("token") || !r["token"].is_string())
            throw CloudError("the server's sign-in answer holds no account");
        auto user = std::make_shared<AuthUser>();
        user->userId = r["userId"].get<std::string>();
        user->displayName = TextMember(r, "displayName");
        s_.user = user;
        s_.token = r["token"].get<std::string>();
        s_.SaveAccount();
        StateChanged.Invoke();
        co_return s_.user;
    }

    engine::Task<void> UpdateDisplayNameAsync(const std::string& displayName) override {
        if (!s_.user) throw CloudError("no user is signed in");
        json body = {{"displayName", displayName}};  // built outside co_await: g++ 12 mis-compiles it inside
        co_await s_.Request("setDisplayName", std::move(body));
        // A copy is changed, not the current object, because that one is const and may be held by
        // others.
        auto user = std::make_shared<AuthUser>(*s_.user);
        user->displayName = displayName;
        s_.user = user;
        s_.SaveAccount();
        StateChanged.Invoke();
    }

    // Affects this device only: nothing is sent to the server. The user is cleared before
    // SaveAccount, which then removes the entry, and with the token empty the next connection
    // isn't signed in.
    void SignOut() override {
        if (!s_.user) return;
        s_.user = nullptr;
        s_.token.clear();
        s_.SaveAccount();
        StateChanged.Invoke();
    }

private:
    State& s_;
};

// Turns database calls into requests. Paths are parsed on the device first, and the parsed text is
// what gets sent.
class RemoteCloudBackend::Database : public IRealtimeDatabase, public ServerLink {
public:
    explicit Database(State& s) : s_(s) {}

    // Zero while connected, and also before the first connection, when there is no loss to count
    // from. A link lost three seconds ago gives about 3.0, rising until it is back.
    double SecondsWithoutServer() const override {
        if (s_.connected || !s_.everConnected) return 0.0;
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - s_.lostAt).count();
    }

    engine::Task<json> GetValueAsync(const std::string& path) override {
        json body = {{"path", DatabasePath::Parse(path).text()}};
        const json r = co_await s_.Request("get", std::move(body));
        co_return r.contains("value") ? r["value"] : json();
    }

    engine::Task<void> SetRawJsonValueAsync(const std::string& path, const std::string& text) override {
        const DatabasePath p = DatabasePath::Parse(path);
        json value = engine::ParseBoundedJson(text);
        // Checked here so that bad text fails with its path named and no request goes out.
        if (value.is_discarded()) throw CloudError("the value written at " + p.text() + " is not valid JSON or nests too deep");
        json body = {{"path", p.text()}, {"value", std::move(value)}};
        co_await s_.Request("set", std::move(body));
    }

    // Removing is a "set" with null, so there is no separate operation for it.
    engine::Task<void> RemoveValueAsync(const std::string& path) override {
        json body = {{"path", DatabasePath::Parse(path).text()}, {"value", nullptr}};
        co_await s_.Request("set", std::move(body));
    }

    // The key is made on the device from the time and the shared generator, without a request.
    // Nothing is written: the caller stores a value under the key itself.
    std::string Push(const std::string& path) override {
        DatabasePath::Parse(path);
        return s_.keys.Next(NowMillis());
    }

    engine::Task<Children> QueryEqualToAsync(const std::string& path, const std::string& child,
                                             const json& value) override {
        json body = {{"path", DatabasePath::Parse(path).text()}, {"child", DatabasePath::Parse(child).text()}, {"equalTo", value}};
        const json r = co_await s_.Request("query", std::move(body));
        // Stays empty when the answer has no "children" array. A child without a text key is
        // skipped, and one without a value is returned with null.
        Children out;
        if (r.contains("children") && r["children"].is_array())
            for (const auto& c : r["children"])
                if (c.is_object() && c.contains("key") && c["key"].is_string())
                    out.emplace_back(c["key"].get<std::string>(), c.contains("value") ? c["value"] : json());
        co_return out;
    }

    // Works offline too: the entry is recorded and goes out when the link opens signed in. It is
    // in the map before the request is sent, so the first event finds its handler.
    SubscriptionId SubscribeValueChanged(const std::string& path, ValueHandler handler) override {
        const std::string p = DatabasePath::Parse(path).text();
        const SubscriptionId id = ++s_.lastSubscription;
        const auto& sub = s_.subscriptions.emplace(id, State::Subscription{p, std::move(handler), {}, {}}).first->second;
        if (s_.connected) s_.SendSubscribe(id, sub);
        return id;
    }

    // The server sends the whole node first, then only what changed below it.
    SubscriptionId SubscribeChanges(const std::string& path, ChangesHandler handler) override {
        const std::string p = DatabasePath::Parse(path).text();
        const SubscriptionId id = ++s_.lastSubscription;
        const auto& sub = s_.subscriptions.emplace(id, State::Subscription{p, {}, std::move(handler), {}}).first->second;
        if (s_.connected) s_.SendSubscribe(id, sub);
        return id;
    }

    SubscriptionId SubscribeRoomFrames(const std::string& path, FrameHandler handler) override {
        // 0 is never a real id, so the caller can tell that compact frames are switched off.
        if (!s_.compactRooms) return 0;
        const std::string p = DatabasePath::Parse(path).text();
        const SubscriptionId id = ++s_.lastSubscription;
        const auto& sub = s_.subscriptions.emplace(id, State::Subscription{p, {}, {}, std::move(handler)}).first->second;
        if (s_.connected) s_.SendSubscribe(id, sub);
        return id;
    }

    // Goes straight to the client without a request id, so no answer is awaited. While the link is
    // down it is simply dropped.
    void AcknowledgeRoomFrame(SubscriptionId id, std::uint32_t tick) override {
        if (s_.connected && s_.client) s_.client->Send(s_.generation, EncodeRoomAck({id, tick}));
    }

    // Erased first, so events still on their way are ignored. With the link down that is enough,
    // as the entry won't be sent again on reconnect. An unknown id does nothing.
    void Unsubscribe(SubscriptionId id) override {
        if (!s_.subscriptions.erase(id) || !s_.connected) return;
        s_.Send("unsubscribe", {{"sub", id}}, [](const json*, const State::Failure*) {});
    }

    // Nothing is cached on the device: the server is the only copy.
    void SetPersistenceEnabled(bool) override {}

private:
    State& s_;
};

class RemoteCloudBackend::Functions : public ICloudFunctions {
public:
    explicit Functions(State& s) : s_(s) {}

    engine::Task<json> CallAsync(const std::string& name, const std::optional<json>& param) override {
        json body = {{"name", name}};
        // A parameter that is absent is left out of the message, while one holding JSON null is
        // sent as null, so the two stay distinct.
        if (param) body["param"] = *param;
        const json r = co_await s_.Request("call", std::move(body));
        co_return r.contains("data") ? r["data"] : json();
    }

private:
    State& s_;
};

RemoteCloudBackend::RemoteCloudBackend(engine::Application& app, std::string url, std::filesystem::path accountFile)
    : state_(std::make_shared<State>(app, std::move(url), std::move(accountFile))) {
    Wire(app);
}

// The seat fields must be filled before Wire, which starts the link: Start and Opened read
// seatLink to choose between the ticket and the account.
RemoteCloudBackend::RemoteCloudBackend(engine::Application& app, std::string url, Ticket ticket)
    : state_(std::make_shared<State>(app, std::move(url), std::filesystem::path())) {
    state_->seatLink = true;
    state_->ticket = std::move(ticket.ticket);
    state_->seat = std::move(ticket.seat);
    Wire(app);
}

void RemoteCloudBackend::Wire(engine::Application& app) {
    auth_ = std::make_unique<Auth>(*state_);
    database_ = std::make_unique<Database>(*state_);
    functions_ = std::make_unique<Functions>(*state_);
    state_->Start();
    // The program is ending: what waits on the server fails now, while those awaiting it live.
    // (Weak, and never unsubscribed: the back end may go before the application or after it.)
    app.world().destroyingAll.Subscribe([weak = std::weak_ptr<State>(state_)] {
        if (auto s = weak.lock()) s->Dispose();
    });
}

// Needed although State is shared: a request still waiting would otherwise keep its caller
// suspended with nobody left to answer.
RemoteCloudBackend::~RemoteCloudBackend() { state_->Dispose(); }

// Waits for the first outcome of the link. A problem found by Start is reported here, since no
// client exists then to bring one. Later calls get the same status.
engine::Task<DependencyStatus> RemoteCloudBackend::CheckAndFixDependenciesAsync() {
    if (!state_->openError.empty()) {
        state_->lastError = state_->openError;
        state_->SetReady(DependencyStatus::UnavailableInvalid);
    }
    co_return co_await state_->ready.GetTask();
}

IAuthService& RemoteCloudBackend::auth() { return *auth_; }
IRealtimeDatabase& RemoteCloudBackend::database() { return *database_; }
ICloudFunctions& RemoteCloudBackend::functions() { return *functions_; }
void RemoteCloudBackend::Dispose() { state_->Dispose(); }

// Makes a second, independent connection and returns before it is open. The caller awaits
// CheckAndFixDependenciesAsync on it, then reads seatAnswer or seatRefusal. The compact setting is
// copied now and doesn't follow later changes.
std::shared_ptr<ICloudBackend> RemoteCloudBackend::OpenSeatLink(const std::string& url, const std::string& ticket,
                                                                const json& seat) {
    auto link = std::make_shared<RemoteCloudBackend>(state_->app, url, Ticket{ticket, seat});
    link->SetCompactRooms(state_->compactRooms);
    return link;
}

json RemoteCloudBackend::seatAnswer() const { return state_->seatAnswer; }
std::string RemoteCloudBackend::seatRefusal() const { return state_->seatRefusal; }
const std::string& RemoteCloudBackend::url() const { return state_->url; }
bool RemoteCloudBackend::connected() const { return state_->connected; }
WsClient::Traffic RemoteCloudBackend::traffic() const { return state_->client ? state_->client->traffic() : WsClient::Traffic{}; }
const std::string& RemoteCloudBackend::openError() const { return state_->openError; }
// Looked at when a room is subscribed, so subscriptions already made keep their form.
void RemoteCloudBackend::SetCompactRooms(bool on) { state_->compactRooms = on; }

// A refused version hides this: the server did answer, and the player has to update rather than
// wait.
bool RemoteCloudBackend::notAnswering() const { return state_->notAnswering && !state_->needsUpdate; }

// The version problem comes first, as waiting can't cure it. A link that is merely down, with
// neither mark set, gives no text here.
std::optional<std::string> RemoteCloudBackend::linkProblem() const {
    if (state_->needsUpdate) return std::string(kUpdateTheGameMessage);
    if (state_->notAnswering) return "the server " + state_->url + " does not answer";
    return std::nullopt;
}

}  // namespace Velkor
