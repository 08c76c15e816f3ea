#include "server/realtime/subscription_hub.h"

#include <limits>
#include <unordered_map>
#include <vector>

namespace Velkor::server {

bool SubscriptionHub::Add(ConnectionId connection, std::int64_t id, const DatabasePath& path) {
    const Key key{connection, id};
    if (!subscriptions_.emplace(key, path).second) return false;
    byPath_[path.text()].insert(key);
    dirty_.insert(key);
    return true;
}

bool SubscriptionHub::Remove(ConnectionId connection, std::int64_t id) {
    const Key key{connection, id};
    auto it = subscriptions_.find(key);
    if (it == subscriptions_.end()) return false;
    auto byPath = byPath_.find(it->second.text());
    byPath->second.erase(key);
    if (byPath->second.empty()) byPath_.erase(byPath);
    subscriptions_.erase(it);
    dirty_.erase(key);
    return true;
}

void SubscriptionHub::RemoveConnection(ConnectionId connection) {
    auto it = subscriptions_.lower_bound(Key{connection, std::numeric_limits<std::int64_t>::min()});
    std::vector<std::int64_t> ids;
    for (; it != subscriptions_.end() && it->first.first == connection; ++it) ids.push_back(it->first.second);
    for (auto id : ids) Remove(connection, id);
}

std::size_t SubscriptionHub::CountOf(ConnectionId connection) const {
    std::size_t n = 0;
    for (auto it = subscriptions_.lower_bound(Key{connection, std::numeric_limits<std::int64_t>::min()});
         it != subscriptions_.end() && it->first.first == connection; ++it)
        ++n;
    return n;
}

void SubscriptionHub::Mark(const std::string& pathText) {
    auto it = byPath_.find(pathText);
    if (it != byPath_.end()) dirty_.insert(it->second.begin(), it->second.end());
}

void SubscriptionHub::Changed(const DatabasePath& path) {
    // The node itself and every node above it...
    Mark("");
    std::string prefix;
    for (const auto& key : path.keys()) {
        if (!prefix.empty()) prefix += '/';
        prefix += key;
        Mark(prefix);
    }
    // ...and every node below it: their paths lie in [path + "/", path + "0"), as '0' follows '/'.
    if (path.IsRoot()) {
        for (const auto& [_, keys] : byPath_) dirty_.insert(keys.begin(), keys.end());
        return;
    }
    for (auto it = byPath_.lower_bound(path.text() + "/"); it != byPath_.end() && it->first < path.text() + "0"; ++it)
        dirty_.insert(it->second.begin(), it->second.end());
}

std::string SubscriptionHub::EventText(std::int64_t id, const std::string& path, const std::string& valueJson) {
    return R"({"event":"value","sub":)" + std::to_string(id) + R"(,"path":)" + nlohmann::json(path).dump() +
           R"(,"value":)" + valueJson + "}";
}

void SubscriptionHub::Flush(const Reader& read, const Sender& send) {
    auto dirty = std::move(dirty_);
    dirty_.clear();
    // Several subscribers of one node share one read of it.
    std::unordered_map<std::string, std::string> values;
    for (const Key& key : dirty) {
        auto it = subscriptions_.find(key);
        if (it == subscriptions_.end()) continue;
        const std::string& text = it->second.text();
        auto value = values.find(text);
        if (value == values.end()) value = values.emplace(text, read(it->second).dump()).first;
        send(key.first, EventText(key.second, text, value->second));
    }
}

}  // namespace Velkor::server
