#include "server/realtime/subscription_hub.h"

#include <limits>
#include <unordered_map>
#include <vector>

namespace Velkor::server {
namespace {

// The "changes" list of a delta message: each changed path below `node` with its new value.
template <class ValueAt>
std::string ChangesText(const DatabasePath& node, const std::set<std::string>& paths, const ValueAt& valueAt) {
    std::string changes = "[";
    for (const std::string& below : paths) {
        // A changed node whose new value holds this one goes out instead.
        bool covered = false;
        for (auto slash = below.find('/'); slash != std::string::npos && !covered; slash = below.find('/', slash + 1))
            covered = paths.contains(below.substr(0, slash));
        if (covered) continue;
        // One parse: building the path key by key copies it at every key.
        const DatabasePath at = DatabasePath::Parse(node.IsRoot() ? below : node.text() + "/" + below);
        if (changes.size() > 1) changes += ',';
        changes += R"({"path":)" + nlohmann::json(below).dump() + R"(,"value":)" + valueAt(at) + "}";
    }
    return changes + "]";
}

}  // namespace

bool SubscriptionHub::Add(ConnectionId connection, std::int64_t id, const DatabasePath& path, bool deltas) {
    const Key key{connection, id};
    if (!subscriptions_.emplace(key, Subscription{path, deltas}).second) return false;
    byPath_[path.text()].insert(key);
    dirty_.insert(key);
    return true;
}

bool SubscriptionHub::Remove(ConnectionId connection, std::int64_t id) {
    const Key key{connection, id};
    auto it = subscriptions_.find(key);
    if (it == subscriptions_.end()) return false;
    auto byPath = byPath_.find(it->second.path.text());
    byPath->second.erase(key);
    if (byPath->second.empty()) {
        changedBelow_.erase(byPath->first);
        byPath_.erase(byPath);
    }
    subscriptions_.erase(it);
    dirty_.erase(key);
    return true;
}

void SubscriptionHub::RemoveConnection(ConnectionId connection) {
    // Keys sort by connection and then id, so the smallest possible id finds the connection's
    // first entry and the rest follow it.
    auto it = subscriptions_.lower_bound(Key{connection, std::numeric_limits<std::int64_t>::min()});
    // The ids are gathered first, since Remove erases the entries this loop walks over.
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

bool SubscriptionHub::Watches(const std::string& pathText) const {
    if (byPath_.contains("") || byPath_.contains(pathText)) return true;
    for (auto slash = pathText.find('/'); slash != std::string::npos; slash = pathText.find('/', slash + 1))
        if (byPath_.contains(pathText.substr(0, slash))) return true;
    const std::string below = pathText + "/";
    const auto it = byPath_.lower_bound(below);
    return it != byPath_.end() && it->first.starts_with(below);
}

void SubscriptionHub::Mark(const std::string& pathText) {
    auto it = byPath_.find(pathText);
    if (it == byPath_.end()) return;
    dirty_.insert(it->second.begin(), it->second.end());
    changedBelow_.erase(pathText);  // the whole value says it all
}

void SubscriptionHub::MarkBelow(const std::string& pathText, const DatabasePath& changed) {
    auto it = byPath_.find(pathText);
    if (it == byPath_.end()) return;
    // What lies below the subscribed node, relative to it.
    const std::string below = pathText.empty() ? changed.text() : changed.text().substr(pathText.size() + 1);
    bool deltas = false;
    for (const Key& key : it->second) {
        if (!subscriptions_.at(key).deltas)
            dirty_.insert(key);
        else
            deltas = true;
    }
    if (deltas) changedBelow_[pathText].insert(below);
}

void SubscriptionHub::Changed(const DatabasePath& path) {
    // Every node above the changed one, then the node itself...
    std::string prefix;
    // For "a/b" this visits the root as "" and then "a"; prefix ends as "a/b", which Mark takes as
    // the node itself.
    for (const auto& key : path.keys()) {
        MarkBelow(prefix, path);
        if (!prefix.empty()) prefix += '/';
        prefix += key;
    }
    Mark(prefix);
    // ...and every node below it: their paths lie in [path + "/", path + "0"), as '0' follows '/'.
    if (path.IsRoot()) {
        for (const auto& [text, _] : byPath_) Mark(text);
        return;
    }
    // For "a/b" the range takes in "a/b/c" but not "a/bc", which sorts after "a/b0".
    for (auto it = byPath_.lower_bound(path.text() + "/"); it != byPath_.end() && it->first < path.text() + "0"; ++it)
        Mark(it->first);
}

std::string SubscriptionHub::DeltaText(std::int64_t id, const std::string& path, const std::string& changesJson) {
    return R"({"event":"delta","sub":)" + std::to_string(id) + R"(,"path":)" + nlohmann::json(path).dump() +
           R"(,"changes":)" + changesJson + "}";
}

// valueJson is inserted as it is, so it must already be valid JSON; this lets subscribers of one
// node share a single serialization.
std::string SubscriptionHub::EventText(std::int64_t id, const std::string& path, const std::string& valueJson) {
    return R"({"event":"value","sub":)" + std::to_string(id) + R"(,"path":)" + nlohmann::json(path).dump() +
           R"(,"value":)" + valueJson + "}";
}

void SubscriptionHub::Flush(const Reader& read, const Sender& send) {
    FlushText([&](const DatabasePath& path) { return read(path).dump(); }, send);
}

void SubscriptionHub::FlushText(const TextReader& read, const Sender& send) {
    auto dirty = std::move(dirty_);
    dirty_.clear();
    auto changed = std::move(changedBelow_);
    changedBelow_.clear();
    // Several subscribers of one node share one read of it.
    std::unordered_map<std::string, std::string> values;
    const auto valueAt = [&](const DatabasePath& path) -> const std::string& {
        auto value = values.find(path.text());
        if (value == values.end()) value = values.emplace(path.text(), read(path)).first;
        return value->second;
    };
    for (const Key& key : dirty) {
        auto it = subscriptions_.find(key);
        if (it == subscriptions_.end()) continue;
        send(key.first, EventText(key.second, it->second.path.text(), valueAt(it->second.path)));
    }
    for (const auto& [nodeText, paths] : changed) {
        auto subscribers = byPath_.find(nodeText);
        if (subscribers == byPath_.end()) continue;
        // A copy: sending may close a connection, and its subscriptions with it.
        const std::vector<Key> keys(subscribers->second.begin(), subscribers->second.end());
        std::string changes;  // built for the first subscriber that needs it
        for (const Key& key : keys) {
            auto it = subscriptions_.find(key);
            // A subscriber that gets the whole value this flush needs no changes.
            if (it == subscriptions_.end() || !it->second.deltas || dirty.contains(key)) continue;
            if (changes.empty()) changes = ChangesText(it->second.path, paths, valueAt);
            send(key.first, DeltaText(key.second, nodeText, changes));
        }
    }
}

}  // namespace Velkor::server
