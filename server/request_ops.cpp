// The operations a device can ask for, one method each, with their access checks.
#include "engine/util/visible_text.h"
#include "server/server_core.h"
#include "store/link/protocol_version.h"
#include "store/sqlite/push_key.h"
#include "store/tree/child_query.h"
#include "store/tree/cloud_error.h"

#include <chrono>
#include <set>

namespace Velkor::server {
namespace {

using nlohmann::json;

constexpr std::size_t kMaxDisplayNameBytes = 256;
// A device follows its profile and the room it plays in: a few are plenty, and each one costs the
// server a read of its node at every change.
constexpr std::size_t kMaxSubscriptionsPerConnection = 16;
// What one account's profile may take in the store. Today's profiles hold a few hundred nodes and
// some 20 KB: far below, yet small enough that no account can fill the server's disk or make its
// own answers too big to send.
constexpr std::int64_t kMaxProfileNodes = 5000;
constexpr std::int64_t kMaxProfileBytes = 512 * 1024;
constexpr std::int64_t kMaxChildren = 1000;  // of one object or array in a written value

// Wall-clock time since the system clock's epoch; Push feeds it to the key generator.
std::int64_t NowMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Returns a reference into the request, or to one shared null when the member is absent, so
// callers see a missing member and an explicit null alike. The request must outlive the reference.
const json& Member(const json& request, const char* name) {
    static const json missing;
    auto it = request.find(name);
    return it == request.end() ? missing : *it;
}

}  // namespace

json ServerCore::Dispatch(ConnectionId id, Connection& c, const std::string& op, const json& request) {
    if (!c.seatRoom.empty()) {
        // A seat's connection plays its room: its account's profile is reached through its own node.
        static const std::set<std::string> kSeatOps = {"get", "set", "update", "push", "subscribe", "unsubscribe", "call"};
        if (!kSeatOps.contains(op)) throw RequestError{"denied", "a seat's connection reaches its room only"};
    }
    if (op == "signIn") return SignIn(id, c, request);
    if (op == "joinWithTicket") return JoinWithTicket(c, request);
    if (c.userId.empty()) throw RequestError{"unauthorized", "sign in first"};
    if (op == "get") return Get(c, request);
    if (op == "set") return Set(c, request);
    if (op == "update") return Update(c, request);
    if (op == "push") return Push(c, request);
    if (op == "query") return Query(c, request);
    if (op == "subscribe") return Subscribe(id, c, request);
    if (op == "unsubscribe") return Unsubscribe(id, request);
    if (op == "call") return Call(c, request);
    if (op == "setDisplayName") return SetDisplayName(c, request);
    throw RequestError{"bad_request", "unknown op \"" + op + "\""};
}

json ServerCore::SignIn(ConnectionId id, Connection& c, const json& request) {
    const json& protocol = Member(request, "protocol");
    if (!protocol.is_null() && !(protocol.is_number_integer() && protocol.get<std::int64_t>() == kProtocolVersion))
        throw RequestError{kUnsupportedVersionCode,
                           "this server speaks protocol " + std::to_string(kProtocolVersion) + ": update the game"};
    const json& token = Member(request, "token");
    if (!token.is_null() && !token.is_string()) throw RequestError{"bad_request", "\"token\" is a text"};
    if (token.is_null() && !signups_.Allow(c.address, std::chrono::steady_clock::now()))
        throw RequestError{"rate_limited", "too many new accounts from your address: try again in a minute"};
    // Signing in again (after a sign-out) ends what the old account subscribed to.
    subscriptions_.RemoveConnection(id);
    roomStreams_.RemoveConnection(id);
    if (!c.userId.empty() && --openPerAccount_[c.userId] == 0) {
        openPerAccount_.erase(c.userId);
        if (authority_) authority_->Dropped(c.userId);
    }
    c.userId.clear();
    if (token.is_null()) {
        // A new account is on disk before its token is given out (the answer waits for the tick).
        store_.BeginGroup();
        auto made = accounts_.Create();
        c.userId = made.account.userId;
        ++openPerAccount_[c.userId];
        return {{"userId", c.userId}, {"displayName", ""}, {"token", made.token}, {"protocol", kProtocolVersion}};
    }
    auto account = accounts_.SignIn(token.get<std::string>());
    if (!account) throw RequestError{"unauthorized", "the token is not valid"};
    c.userId = account->userId;
    if (++openPerAccount_[c.userId] == 1 && authority_) authority_->Returned(c.userId);
    return {{"userId", account->userId}, {"displayName", account->displayName}, {"protocol", kProtocolVersion}};
}

json ServerCore::SetDisplayName(Connection& c, const json& request) {
    const json& name = Member(request, "displayName");
    if (!name.is_string() || name.get_ref<const std::string&>().size() > kMaxDisplayNameBytes)
        throw RequestError{"bad_request", "\"displayName\" is a text of at most 256 bytes"};
    // Others see the name: nothing in it may hide, reorder or break the text around it.
    const std::string shown = engine::WithoutInvisibleControls(name.get_ref<const std::string&>());
    store_.BeginGroup();
    accounts_.SetDisplayName(c.userId, shown);
    return {{"userId", c.userId}, {"displayName", shown}};
}

void ServerCore::CheckQuota(const Connection& c, const std::vector<std::pair<DatabasePath, const json*>>& writes) {
    std::optional<JsonTreeStore::Usage> before, after;
    for (const auto& [path, value] : writes) {
        if (!AccessRules::IsDurable(path)) continue;
        const auto added = value->is_null() ? JsonTreeStore::Usage{} : JsonTreeStore::UsageOf(path, *value);
        if (added.widest > kMaxChildren)
            throw RequestError{"quota_exceeded",
                               "an object or array written holds at most " + std::to_string(kMaxChildren) + " children"};
        if (!before) after = before = store_.SubtreeUsage(AccessRules::ProfileRootOf(c.userId));
        const auto replaced = store_.SubtreeUsage(path);
        after->nodes += added.nodes - replaced.nodes;
        after->bytes += added.bytes - replaced.bytes;
    }
    // A write that makes a profile smaller always goes through, even one over its quota already.
    if (after && ((after->nodes > kMaxProfileNodes && after->nodes > before->nodes) ||
                  (after->bytes > kMaxProfileBytes && after->bytes > before->bytes)))
        throw RequestError{"quota_exceeded", "a profile holds at most " + std::to_string(kMaxProfileNodes) + " nodes and " +
                                                 std::to_string(kMaxProfileBytes / 1024) + " KiB"};
}

DatabasePath ServerCore::PathOf(const Connection& c, const json& request, Access access, const char* member) {
    const json& text = Member(request, member);
    if (!text.is_string()) throw RequestError{"bad_request", std::string("\"") + member + "\" is a database path"};
    DatabasePath path = DatabasePath::Parse(text.get<std::string>());  // CloudError: a bad path
    if (const auto room = AccessRules::RoomOf(path); !c.seatRoom.empty() && (!room || room->text() != c.seatRoom))
        throw RequestError{"denied", "a seat's connection reaches its room only"};
    if (auto why = rules_.Check(c.userId, path, access); !why.empty()) throw RequestError{"denied", why};
    return path;
}

json ServerCore::Read(const DatabasePath& path) {
    if (AccessRules::IsDurable(path)) return store_.Get(path);
    FreshenRooms(path);
    return rooms_.Get(path);
}

// Profile writes join the tick's store group, while room writes change memory at once and need no
// commit. Both then mark the path for its subscribers and ask for the tick that tells them.
void ServerCore::Write(const DatabasePath& path, const json& value) {
    if (AccessRules::IsDurable(path)) {
        store_.BeginGroup();
        store_.Set(path, value);
    } else {
        rooms_.Set(path, value);
    }
    subscriptions_.Changed(path);
    ScheduleTick();
}

json ServerCore::Get(Connection& c, const json& request) { return {{"value", Read(PathOf(c, request, Access::Read))}}; }

json ServerCore::Set(Connection& c, const json& request) {
    const DatabasePath path = PathOf(c, request, Access::Write);
    const json& value = Member(request, "value");
    JsonTreeStore::CheckValue(value);
    CheckQuota(c, {{path, &value}});
    WriteFrom(c, path, value);
    return json::object();
}

json ServerCore::Update(Connection& c, const json& request) {
    const DatabasePath path = PathOf(c, request, Access::Write);
    const json& children = Member(request, "value");
    if (!children.is_object()) throw RequestError{"bad_request", "an update's \"value\" is an object of children"};
    // Every child is checked before any is written, so a refused update changes nothing.
    std::vector<std::pair<DatabasePath, const json*>> writes;
    for (auto it = children.begin(); it != children.end(); ++it) {
        DatabasePath child = path;
        const DatabasePath relative = DatabasePath::Parse(it.key());
        for (const auto& key : relative.keys()) child = child.Child(key);
        if (auto why = rules_.Check(c.userId, child, Access::Write); !why.empty()) throw RequestError{"denied", why};
        JsonTreeStore::CheckValue(it.value());
        writes.emplace_back(std::move(child), &it.value());
    }
    CheckQuota(c, writes);
    for (const auto& [child, value] : writes) WriteFrom(c, child, *value);
    return json::object();
}

json ServerCore::Push(Connection& c, const json& request) {
    const DatabasePath parent = PathOf(c, request, Access::Write);
    const std::string key = pushKeys_.Next(NowMillis());
    // The new child is what is written: it meets the same rules, quota and room authority as a set.
    const DatabasePath child = parent.Child(key);
    if (auto why = rules_.Check(c.userId, child, Access::Write); !why.empty()) throw RequestError{"denied", why};
    const json& value = Member(request, "value");
    JsonTreeStore::CheckValue(value);
    CheckQuota(c, {{child, &value}});
    if (!value.is_null()) WriteFrom(c, child, value);
    return {{"key", key}};
}

// Reads the whole node and filters its children here, so the cost follows the node's size, not the
// number of matches. An absent "equalTo" is passed on as null.
json ServerCore::Query(Connection& c, const json& request) {
    const DatabasePath path = PathOf(c, request, Access::Read);
    const json& child = Member(request, "child");
    if (!child.is_string()) throw RequestError{"bad_request", "\"child\" is a path below each child"};
    json out = json::array();
    for (auto& [key, value] : ChildrenEqualTo(Read(path), DatabasePath::Parse(child.get<std::string>()),
                                              Member(request, "equalTo")))
        out.push_back({{"key", key}, {"value", std::move(value)}});
    return {{"children", std::move(out)}};
}

json ServerCore::Subscribe(ConnectionId id, Connection& c, const json& request) {
    const DatabasePath path = PathOf(c, request, Access::Read);
    const json& sub = Member(request, "sub");
    if (!sub.is_number_integer()) throw RequestError{"bad_request", "\"sub\" is the subscription's number"};
    if (subscriptions_.CountOf(id) + roomStreams_.CountOf(id) >= kMaxSubscriptionsPerConnection)
        throw RequestError{"bad_request", "too many subscriptions on one connection"};
    const json& form = Member(request, "form");
    if (form == "compact") {
        // The room's own stream: a room's node only, so the rules that let the device read it hold.
        if (const auto room = AccessRules::RoomOf(path); !authority_ || !room || room->text() != path.text())
            throw RequestError{"bad_request", "only a room is followed in the compact form"};
        if (!roomStreams_.Add(id, sub.get<std::int64_t>(), path.text(), authority_->IsOpen(path)))
            throw RequestError{"bad_request", "subscription " + sub.dump() + " exists already"};
        ScheduleTick();
        return json::object();
    }
    if (!form.is_null()) throw RequestError{"bad_request", "\"form\" is \"compact\" or left out"};
    const json& deltas = Member(request, "deltas");
    if (!AccessRules::IsDurable(path)) FreshenRooms(path);
    if (!subscriptions_.Add(id, sub.get<std::int64_t>(), path, deltas.is_boolean() && deltas.get<bool>()))
        throw RequestError{"bad_request", "subscription " + sub.dump() + " exists already"};
    ScheduleTick();  // the first value goes out with the next tick
    return json::object();
}

json ServerCore::Unsubscribe(ConnectionId id, const json& request) {
    const json& sub = Member(request, "sub");
    if (!sub.is_number_integer()) throw RequestError{"bad_request", "\"sub\" is the subscription's number"};
    subscriptions_.Remove(id, sub.get<std::int64_t>());
    roomStreams_.Remove(id, sub.get<std::int64_t>());
    return json::object();
}

json ServerCore::Call(Connection& c, const json& request) {
    const json& name = Member(request, "name");
    if (!name.is_string()) throw RequestError{"bad_request", "\"name\" names the function"};
    if (!c.seatRoom.empty() && name != "leaveGameRoom" && name != "getRoomStream")
        throw RequestError{"denied", "a seat's connection reaches its room only"};
    const auto* function = functions_.Find(name.get<std::string>());
    if (!function) throw RequestError{"not_found", "no function is called \"" + name.get<std::string>() + "\""};
    std::optional<json> param;
    if (request.contains("param")) param = request["param"];
    try {
        return {{"data", (*function)(Caller{c.userId, c.address}, param)}};
    } catch (const CloudError&) {
        throw;
    } catch (const std::runtime_error& e) {
        throw RequestError{"failed", e.what()};
    }
}

}  // namespace Velkor::server
