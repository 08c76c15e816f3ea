#pragma once

#include "services/cloud/database_path.h"
#include "services/local_cloud/sqlite.h"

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
    // when the value holds an object key that is not a valid database key.
    void Set(const DatabasePath& path, const nlohmann::json& value);
    void Remove(const DatabasePath& path) { Set(path, nullptr); }
    // Throws CloudError when the value holds an object key that is not a valid database key.
    static void CheckValue(const nlohmann::json& value);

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
