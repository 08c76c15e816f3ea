#pragma once

#include "server/net/net_server.h"
#include "store/tree/database_path.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace Velkor::server {

// Value-changed subscriptions of every connection. A change marks the subscriptions at, above or
// below the changed node; Flush sends each marked one its node's whole value once, so a subscriber
// hears at most one message per node per server tick however often the node changed. A delta
// subscription gets the whole value first (and whenever its node is replaced from above), and
// after that only the new values of the changed nodes below it, in one message per flush.
class SubscriptionHub {
public:
    using Key = std::pair<ConnectionId, std::int64_t>;  // the connection, and its own id for the subscription
    using Reader = std::function<nlohmann::json(const DatabasePath&)>;
    using TextReader = std::function<std::string(const DatabasePath&)>;  // a node's value as JSON text
    using Sender = std::function<void(ConnectionId, std::string)>;

    // False when the connection already uses that id. The first value goes out with the next flush.
    bool Add(ConnectionId connection, std::int64_t id, const DatabasePath& path, bool deltas = false);
    bool Remove(ConnectionId connection, std::int64_t id);
    void RemoveConnection(ConnectionId connection);
    std::size_t CountOf(ConnectionId connection) const;

    void Changed(const DatabasePath& path);
    // Whether a subscription is at the node, above it or below it: whether its changes are heard.
    bool Watches(const std::string& pathText) const;
    bool HasPending() const { return !dirty_.empty() || !changedBelow_.empty(); }
    void Flush(const Reader& read, const Sender& send);
    void FlushText(const TextReader& read, const Sender& send);

    // The message a subscriber gets: {"event":"value","sub":<id>,"path":…,"value":…}.
    static std::string EventText(std::int64_t id, const std::string& path, const std::string& valueJson);
    // The message a delta subscriber gets: {"event":"delta","sub":<id>,"path":…,"changes":[{"path":
    // below the node,"value":…},…]}.
    static std::string DeltaText(std::int64_t id, const std::string& path, const std::string& changesJson);

private:
    struct Subscription {
        DatabasePath path;
        bool deltas = false;
    };
    void Mark(const std::string& pathText);
    void MarkBelow(const std::string& pathText, const DatabasePath& changed);

    std::map<std::string, std::set<Key>> byPath_;
    std::map<Key, Subscription> subscriptions_;
    std::set<Key> dirty_;  // these get their node's whole value
    // Per node with delta subscribers: the changed paths below it. Kept per node, not per
    // subscriber, so the subscribers of one room share one list and one text of it.
    std::map<std::string, std::set<std::string>> changedBelow_;
};

}  // namespace Velkor::server
