#pragma once

#include "store/sqlite/sqlite.h"
#include "store/tree/database_path.h"
#include "store/tree/tree_store.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace Velkor {

// A JSON tree kept in SQLite, one row per node (objects, arrays and plain values), so a write at
// a deep path touches only that subtree. Every write is one transaction: a crash leaves the last
// completed write intact. Arrays come back as arrays, empty containers as empty containers.
class JsonTreeStore : public TreeStore {
public:
    // Throws CloudError when the file can't be opened, is corrupt, or is another program's database
    // (only an empty file becomes a new store).
    explicit JsonTreeStore(const std::filesystem::path& file);
    ~JsonTreeStore() override;

    nlohmann::json Get(const DatabasePath& path) override;
    void Set(const DatabasePath& path, const nlohmann::json& value) override;
    Usage SubtreeUsage(const DatabasePath& path) override;

    // The group's writes reach the disk together, in one commit.
    void BeginGroup() override;
    void CommitGroup() override;
    bool inGroup() const override { return inGroup_; }

    std::optional<std::string> GetMeta(const std::string& key) override;
    void SetMeta(const std::string& key, const std::string& value) override;
    void DeleteMeta(const std::string& key) override;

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
