#pragma once

#include "server/net/net_server.h"
#include "services/cloud/database_path.h"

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
// hears at most one message per node per server tick however often the node changed.
class SubscriptionHub {
public:
    using Key = std::pair<ConnectionId, std::int64_t>;  // the connection, and its own id for the subscription
    using Reader = std::function<nlohmann::json(const DatabasePath&)>;
    using Sender = std::function<void(ConnectionId, std::string)>;

    // False when the connection already uses that id. The first value goes out with the next flush.
    bool Add(ConnectionId connection, std::int64_t id, const DatabasePath& path);
    bool Remove(ConnectionId connection, std::int64_t id);
    void RemoveConnection(ConnectionId connection);
    std::size_t CountOf(ConnectionId connection) const;

    void Changed(const DatabasePath& path);
    bool HasPending() const { return !dirty_.empty(); }
    void Flush(const Reader& read, const Sender& send);

    // The message a subscriber gets: {"event":"value","sub":<id>,"path":…,"value":…}.
    static std::string EventText(std::int64_t id, const std::string& path, const std::string& valueJson);

private:
    void Mark(const std::string& pathText);

    std::map<std::string, std::set<Key>> byPath_;
    std::map<Key, DatabasePath> subscriptions_;
    std::set<Key> dirty_;
};

}  // namespace Velkor::server
