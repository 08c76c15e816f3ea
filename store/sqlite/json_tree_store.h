#pragma once

#include "store/sqlite/sqlite.h"
#include "store/tree/database_path.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace Velkor {

// A JSON tree kept in SQLite, one row per node (objects, arrays and plain values), so a write at
// a deep path touches only that subtree. Every write is one transaction: a crash leaves the last
// completed write intact. Arrays come back as arrays, empty containers as empty containers.
class JsonTreeStore {
public:
    // Throws CloudError when the file can't be opened, is corrupt, or is another program's database
    // (only an empty file becomes a new store).
    explicit JsonTreeStore(const std::filesystem::path& file);
    ~JsonTreeStore();

    // The value at `path`, or null when nothing is stored there. Throws CloudError when the nodes
    // under it do not form a tree.
    nlohmann::json Get(const DatabasePath& path);
    // Replaces the subtree at `path`; null removes it. Throws CloudError (and changes nothing)
    // when CheckValue refuses the value.
    void Set(const DatabasePath& path, const nlohmann::json& value);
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
    Usage SubtreeUsage(const DatabasePath& path);
    // What writing `value` at `path` would store, counted without writing it (ancestors aside).
    static Usage UsageOf(const DatabasePath& path, const nlohmann::json& value);

    // Writes between BeginGroup and CommitGroup reach the disk together, in one commit; each is
    // still all-or-nothing on its own. Nothing of the group survives a crash before CommitGroup,
    // nor a CommitGroup that throws.
    void BeginGroup();
    void CommitGroup();
    bool inGroup() const { return inGroup_; }

    // Small device-level facts (the signed-in account), outside the tree.
    std::optional<std::string> GetMeta(const std::string& key);
    void SetMeta(const std::string& key, const std::string& value);
    void DeleteMeta(const std::string& key);

    const std::filesystem::path& file() const { return db_.file(); }
    sqlite::Database& database() { return db_; }

private:
    void CheckOurs();
    void RollbackAfterFailedCommit();
    void InsertTree(const std::string& path, const nlohmann::json& value);
    void DeleteSubtree(const std::string& path);
    void PruneEmptyAncestors(const DatabasePath& path);

    sqlite::Database db_;
    bool inGroup_ = false;
    struct Statements;
    std::unique_ptr<Statements> sql_;
};

}  // namespace Velkor
