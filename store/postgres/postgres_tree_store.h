#pragma once

#include "store/postgres/pg_connection.h"
#include "store/tree/tree_store.h"

#include <string>

namespace Velkor {

// The JSON tree and its small facts in PostgreSQL, shared by every server of a cluster: the same
// rows as the embedded store (one per node), so paths, reads and quotas behave alike. A write is
// done when its transaction has committed; each one tells the other servers which path changed.
class PostgresTreeStore : public TreeStore {
public:
    // Connects and brings the schema up to date (see MigrateSchema). Throws CloudError or
    // CloudUnavailable with a one-line reason, no password in it.
    explicit PostgresTreeStore(const std::string& url);

    nlohmann::json Get(const DatabasePath& path) override;
    void Set(const DatabasePath& path, const nlohmann::json& value) override;
    Usage SubtreeUsage(const DatabasePath& path) override;

    // One transaction; if the connection is lost inside it, every write of the group is refused
    // and CommitGroup throws.
    void BeginGroup() override;
    void CommitGroup() override;
    bool inGroup() const override { return inGroup_; }

    std::optional<std::string> GetMeta(const std::string& key) override;
    void SetMeta(const std::string& key, const std::string& value) override;
    void DeleteMeta(const std::string& key) override;

    std::unique_ptr<Follower> FollowOthers(Changed changed) override;

    // The channel written paths are announced on, and what a message on it holds: the writing
    // store's tag, a space, the path.
    static constexpr const char* kChannel = "velkor_tree_changes";

private:
    void CheckGroupAlive();

    std::string url_;
    pg::Connection db_;
    std::string tag_;  // tells this store's own announcements from the others'
    bool inGroup_ = false;
};

// Creates the tables when missing, in one transaction under a lock, so it runs once however many
// servers start together and does nothing the second time. Throws CloudError when the database
// holds a newer schema than this program knows.
void MigrateSchema(pg::Connection& db);

}  // namespace Velkor
