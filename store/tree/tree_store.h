#pragma once

#include "store/tree/database_path.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Velkor {

// A durable JSON tree: the profiles and accounts a server keeps, in whichever database holds them
// (the embedded file of one node, or the shared database of a cluster).
class TreeStore {
public:
    virtual ~TreeStore() = default;

    // The value at `path`, or null when nothing is stored there. Throws CloudError when the nodes
    // under it do not form a tree, or the database can't be reached.
    virtual nlohmann::json Get(const DatabasePath& path) = 0;
    // Replaces the subtree at `path`; null removes it. Throws CloudError (and changes nothing)
    // when CheckValue refuses the value.
    virtual void Set(const DatabasePath& path, const nlohmann::json& value) = 0;
    void Remove(const DatabasePath& path) { Set(path, nullptr); }

    // How deep a written value may nest, like a path's keys: the tree's reads and writes recurse
    // once per level.
    static constexpr std::size_t kMaxValueDepth = 32;
    // Throws CloudError when the value holds an object key that is not a valid database key, or
    // nests deeper than kMaxValueDepth.
    static void CheckValue(const nlohmann::json& value);

    // What a subtree takes in the store: its rows, and their bytes (each row holds its whole path
    // and, for a plain value, its JSON text). What quotas count.
    struct Usage {
        std::int64_t nodes = 0;
        std::int64_t bytes = 0;
        // The most children one object or array of it holds.
        std::int64_t widest = 0;
    };
    virtual Usage SubtreeUsage(const DatabasePath& path) = 0;
    // What writing `value` at `path` would store, counted without writing it (ancestors aside).
    static Usage UsageOf(const DatabasePath& path, const nlohmann::json& value);

    // Writes between BeginGroup and CommitGroup are committed together; each is still
    // all-or-nothing on its own. Nothing of the group survives a crash before CommitGroup, nor a
    // CommitGroup that throws.
    virtual void BeginGroup() = 0;
    virtual void CommitGroup() = 0;
    virtual bool inGroup() const = 0;

    // Small facts outside the tree: accounts and token hashes on a server, the signed-in account
    // on a device.
    virtual std::optional<std::string> GetMeta(const std::string& key) = 0;
    virtual void SetMeta(const std::string& key, const std::string& value) = 0;
    virtual void DeleteMeta(const std::string& key) = 0;

    // Tells of the changes other processes commit to the same database until it is destroyed.
    class Follower {
    public:
        virtual ~Follower() = default;
    };
    // Called on a thread of the follower's own with each changed path; with the root when changes
    // may have been missed (the database was out of reach).
    using Changed = std::function<void(const DatabasePath& path)>;
    // Null when no other process writes here.
    virtual std::unique_ptr<Follower> FollowOthers(Changed /*changed*/) { return nullptr; }
};

}  // namespace Velkor
