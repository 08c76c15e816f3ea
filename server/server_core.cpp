#include "server/server_core.h"

#include "engine/io/files.h"
#include "engine/log/log.h"
#include "engine/util/bounded_json.h"
#include "engine/util/visible_text.h"
#include "server/stores/open_store.h"
#include "store/link/room_frame.h"
#include "store/tree/cloud_error.h"

#include <algorithm>
#include <stdexcept>

namespace Velkor::server {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kMaxIdBytes = 64;

bool IsValidId(const json& id) {
    return id.is_number_integer() || id.is_number_unsigned() ||
           (id.is_string() && id.get_ref<const std::string&>().size() <= kMaxIdBytes);
}

// A request id is a number or a short text; anything else is answered with a null id.
json IdOf(const json& request) {
    // Also covers a message that did not parse, so OnMessage can ask for the id before it has
    // checked anything.
    if (!request.is_object()) return nullptr;
    auto it = request.find("id");
    if (it == request.end() || !IsValidId(*it)) return nullptr;
    return *it;
}

// The replace handler swaps invalid UTF-8 for the replacement character. By default dump throws on
// it, and the message may quote what the device sent.
std::string ErrorText(const json& id, const std::string& code, const std::string& message) {
    return json{{"id", id}, {"ok", false}, {"error", {{"code", code}, {"message", message}}}}.dump(
        -1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

ServerCore::ServerCore(const ServerOptions& options)
    : options_(options), ownedStore_(OpenServerStore(options)), store_(*ownedStore_), accounts_(store_), signups_(options.maxSignupsPerMinute), lastTick_(Clock::now()) {
    rules_.roomWritesOpen = options.roomWritesOpen;
    if (options.versionsFile) {
        const auto text = engine::ReadFile(*options.versionsFile);
        if (!text) throw std::runtime_error("can't read the version list " + options.versionsFile->string());
        const auto parsed = json::parse(*text, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object())
            throw std::runtime_error("the version list " + options.versionsFile->string() + " is not a JSON object");
        versionsJson_ = parsed.dump();
    }
    if (options.playDir) page_.emplace(*options.playDir);
    JoinCluster();
}

ServerCore::~ServerCore() {
    // Whatever the last tick left open still reaches the disk.
    try {
        // An exception that leaves a destructor ends the process, so a failed commit is logged
        // here instead.
        store_.CommitGroup();
    } catch (const CloudError& e) {
        engine::Log::Error("[Server:Stop] the last writes did not reach the disk: {0}", e.what());
    }
}

void ServerCore::OnOpen(ConnectionId id, const std::string& address) {
    Connection c;
    c.address = address;
    const auto now = Clock::now();
    // Each holds at most one second's worth; bytes at least two messages of the largest size.
    c.messageAllowance = TokenBucket(options_.maxMessagesPerSecond, options_.maxMessagesPerSecond, now);
    const double burst = std::max(options_.maxBytesPerSecond, 2.0 * static_cast<double>(options_.net.maxMessageBytes));
    c.bytes = TokenBucket(burst, options_.maxBytesPerSecond, now);
    if (now >= nextAddressSweep_) {
        // Addresses whose connections all closed before their budget refilled, now forgotten.
        std::erase_if(addresses_, [&](const auto& a) { return a.second.connections <= 0 && a.second.bytes.Full(now); });
        nextAddressSweep_ = now + std::chrono::minutes(1);
    }
    auto budget = addresses_
                      .try_emplace(address, AddressBudget{0, TokenBucket(burst * ServerOptions::kAddressShare,
                                                                         options_.maxBytesPerSecond * ServerOptions::kAddressShare,
                                                                         now)})
                      .first;
    ++budget->second.connections;
    connections_.emplace(id, std::move(c));
}

void ServerCore::OnClosed(ConnectionId id, const std::string& reason) {
    if (roomStepInFlight_) {
        heldForRooms_.push_back([this, id, reason] { OnClosed(id, reason); });
        return;
    }
    auto it = connections_.find(id);
    if (it == connections_.end()) return;
    Connection& c = it->second;
    UnloggedErrorsLine(id, c);
    // The one line per connection; the account id names it, the token never appears.
    engine::Log::Info("[Server:Connection] {0} from {1} account {2}: {3} messages, {4} errors, closed: {5}", id,
                      c.address, c.userId.empty() ? "-" : c.userId, c.messages, c.errors, reason);
    subscriptions_.RemoveConnection(id);
    roomStreams_.RemoveConnection(id);
    if (!c.userId.empty() && --openPerAccount_[c.userId] == 0) {
        openPerAccount_.erase(c.userId);
        if (authority_) authority_->Dropped(c.userId);
    }
    // An address's budget is kept while any of its connections is open; one that closed them all
    // to start afresh has spent what it spent.
    if (auto budget = addresses_.find(c.address);
        budget != addresses_.end() && --budget->second.connections <= 0 && budget->second.bytes.Full(Clock::now()))
        addresses_.erase(budget);
    connections_.erase(it);
}

std::string ServerCore::AllowMessage(Connection& c, std::size_t bytes) {
    const auto now = Clock::now();
    if (!c.messageAllowance.Take(now)) return "too many messages per second";
    // Bytes before anything reads them: a large message costs its parse whatever it asks for.
    if (!c.bytes.Take(now, static_cast<double>(bytes))) return "too many bytes per second";
    auto budget = addresses_.find(c.address);
    if (budget != addresses_.end() && !budget->second.bytes.Take(now, static_cast<double>(bytes)))
        return "too many bytes per second from your address";
    return {};
}

void ServerCore::OnMessage(ConnectionId id, std::string text) {
    // While the rooms step on their threads, a request may need them: it waits for the step's end.
    // A room frame's acknowledgement never does.
    if (roomStepInFlight_ && !IsCompactMessage(text)) {
        heldForRooms_.push_back([this, id, text = std::move(text)]() mutable { OnMessage(id, std::move(text)); });
        return;
    }
    auto it = connections_.find(id);
    if (it == connections_.end()) return;
    Connection& c = it->second;
    ++c.messages;
    if (const std::string why = AllowMessage(c, text.size()); !why.empty()) {
        ++c.errors;
        engine::Log::Error("[Server:Limit] connection {0} from {1}: {2}, closed", id, c.address, why);
        net_->Close(id, CloseKind::PolicyViolation, why);
        return;
    }
    if (IsCompactMessage(text)) return OnCompactMessage(id, c, text);
    // Bounded before anything copies or dumps it: both recurse once per level.
    std::string unparsed;
    const json request = engine::ParseBoundedJson(text, engine::kMaxJsonDepth, &unparsed);
    const json requestId = IdOf(request);
    try {
        if (request.is_discarded()) throw RequestError{"bad_request", "the message is not JSON: " + unparsed};
        if (!request.is_object()) throw RequestError{"bad_request", "a message is a JSON object"};
        if (request.contains("id") && !IsValidId(request["id"]))
            throw RequestError{"bad_request", "a request id is a number or a text of at most 64 bytes"};
        auto op = request.find("op");
        if (op == request.end() || !op->is_string()) throw RequestError{"bad_request", "the message names no \"op\""};
        const json result = Dispatch(id, c, op->get<std::string>(), request);
        // Spelled out rather than built as a document: this runs for every message.
        std::string answer = R"({"id":)" + requestId.dump() + R"(,"ok":true,"result":)" +
                             result.dump(-1, ' ', false, json::error_handler_t::replace) + "}";
        // An answer too big to send is an error answer: the device keeps its connection.
        if (answer.size() > options_.net.maxQueuedBytes / 2)
            throw RequestError{"too_big", "the answer would take " + std::to_string(answer.size()) + " bytes, more than " +
                                              std::to_string(options_.net.maxQueuedBytes / 2) + " are sent at once"};
        Answer(id, std::move(answer), ErrorText(requestId, "unavailable", "the write did not reach the disk"));
    } catch (const RequestError& e) {
        RequestErrorLine(id, c, e);
        net_->Send(id, ErrorText(requestId, e.code, e.message));
    } catch (const CloudUnavailable& e) {
        RequestErrorLine(id, c, {"unavailable", e.what()});
        net_->Send(id, ErrorText(requestId, "unavailable", e.what()));
    } catch (const CloudError& e) {
        RequestErrorLine(id, c, {"bad_request", e.what()});
        net_->Send(id, ErrorText(requestId, "bad_request", e.what()));
    } catch (const std::exception& e) {
        RequestErrorLine(id, c, {"internal", e.what()});
        net_->Send(id, ErrorText(requestId, "internal", "the server failed to answer"));
    }
}

void ServerCore::OnCompactMessage(ConnectionId id, Connection& c, std::string_view bytes) {
    if (c.userId.empty()) {
        RequestErrorLine(id, c, {"unauthorized", "sign in first"});
        net_->Send(id, ErrorText(json(), "unauthorized", "sign in first"));
        return;
    }
    if (auto why = roomStreams_.Acknowledge(id, bytes); !why.empty()) {
        RequestErrorLine(id, c, {"bad_request", why});
        net_->Send(id, ErrorText(json(), "bad_request", why));
    }
}

void ServerCore::RequestErrorLine(ConnectionId id, Connection& c, const RequestError& e) {
    ++c.errors;
    if (!c.errorLines.Take(Clock::now())) {
        ++c.unloggedErrors;
        return;
    }
    UnloggedErrorsLine(id, c);
    // The reason may quote what the device sent: one line of a bounded length, not a copy of its
    // message. Escapes are longer than what they show, so the cut comes after them.
    constexpr std::size_t kMaxReasonBytes = 200;
    std::string reason = engine::EscapeControls(std::string_view(e.message).substr(0, kMaxReasonBytes));
    if (reason.size() > kMaxReasonBytes || e.message.size() > kMaxReasonBytes) {
        std::size_t end = std::min(reason.size(), kMaxReasonBytes);
        while (end > 0 && end < reason.size() && (static_cast<unsigned char>(reason[end]) & 0xC0) == 0x80) --end;
        reason.resize(end);
        reason += "...";
    }
    engine::Log::Error("[Server:Request] connection {0} account {1}: {2}: {3}", id, c.userId.empty() ? "-" : c.userId,
                       e.code, reason);
}

void ServerCore::UnloggedErrorsLine(ConnectionId id, Connection& c) {
    if (c.unloggedErrors == 0) return;
    engine::Log::Error("[Server:Request] connection {0} account {1}: {2} more errors, not logged", id,
                       c.userId.empty() ? "-" : c.userId, c.unloggedErrors);
    c.unloggedErrors = 0;
}

void ServerCore::Answer(ConnectionId id, std::string text, std::string failed) {
    // An answer that may have seen this tick's writes waits until they are on disk.
    if (store_.inGroup()) {
        held_.push_back({id, std::move(text), std::move(failed)});
        ScheduleTick();
        return;
    }
    net_->Send(id, std::move(text));
}

void ServerCore::ScheduleTick() {
    if (tickScheduled_ || !net_) return;
    tickScheduled_ = true;
    const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastTick_);
    // With a tick of 50 ms and the last one 20 ms ago this waits 30 ms. After a longer pause the
    // difference is negative and the delay becomes 0.
    net_->After(std::max(std::chrono::milliseconds(0), options_.tick - since), [this] { Tick(); });
}

void ServerCore::Tick() {
    tickScheduled_ = false;
    lastTick_ = Clock::now();
    bool stored = true;
    if (store_.inGroup()) {
        try {
            store_.CommitGroup();
        } catch (const CloudError& e) {
            stored = false;
            engine::Log::Error("[Server:Tick] {0} answers failed, their writes did not reach the disk: {1}",
                               held_.size(), e.what());
        }
    }
    auto held = std::move(held_);
    held_.clear();
    for (auto& h : held) net_->Send(h.connection, stored ? std::move(h.answer) : std::move(h.failed));
    if (subscriptions_.HasPending()) {
        try {
            // A room's nodes go out as text straight from its tree, not copied out of it first.
            subscriptions_.FlushText(SubscriptionHub::TextReader([this](const DatabasePath& p) {
                                         return AccessRules::IsDurable(p) ? store_.Get(p).dump() : rooms_.GetText(p);
                                     }),
                                     [this](ConnectionId id, std::string text) { net_->Send(id, std::move(text)); });
        } catch (const CloudUnavailable& e) {
            // Nothing is written while the database is away; once back, every follower is sent afresh.
            engine::Log::Error("[Server:Tick] subscribers not told of changes: {0}", e.what());
        }
    }
    if (roomStreams_.HasPending())
        roomStreams_.Flush([this](ConnectionId id, std::string bytes) { net_->Send(id, std::move(bytes)); });
}

HttpAnswer ServerCore::OnHttpGet(const std::string& target) {
    const std::string path = target.substr(0, target.find('?'));
    if (path == "/healthz") return {200, "text/plain", "ok\n"};
    if (path == "/play" || path.rfind("/play/", 0) == 0)
        return page_ ? page_->Answer(path) : HttpAnswer{404, "text/plain", "the game's page is not served here (velkor server --play-dir)\n"};
    if (path == "/api/v1/stats") return RoomStats();
    if (path == "/api/v1/versions") {
        if (versionsJson_.empty()) return {404, "text/plain", "no version list is served here\n"};
        return {200, "application/json", versionsJson_};
    }
    return {404, "text/plain", "not found\n"};
}

void ServerCore::OnStopRequested() {
    engine::Log::Info("[Server:Stop] stopping: {0} connections open", connections_.size());
    stopping_ = true;
    SettleRoomStep();
    if (authority_) ReportRoomSteps(true);
    Tick();
    net_->Stop();
}

}  // namespace Velkor::server
