/*
 * Stores a JSON tree in PostgreSQL as one row per node, keyed by path, and reads a subtree back as
 * a range of paths. Set replaces a subtree in a transaction of its own, or in a savepoint when
 * BeginGroup has opened one, and queues a notification that other servers' followers receive on
 * commit. Reads and writes first call CheckGroupAlive, because db_ reconnects by itself and a new
 * session would not hold the group's transaction.
 */
#include "store/postgres/postgres_tree_store.h"

#include "store/postgres/pg_change_follower.h"
#include "store/sqlite/push_key.h"
#include "store/tree/cloud_error.h"
#include "store/tree/tree_rows.h"

namespace Velkor {
namespace {

using nlohmann::json;

constexpr const char* kSelectSubtree =
    "SELECT path, kind, value FROM velkor_nodes WHERE path = $1 OR (path >= $2 AND path < $3) ORDER BY path";
constexpr const char* kSelectAll = "SELECT path, kind, value FROM velkor_nodes ORDER BY path";
constexpr const char* kDeleteSubtree = "DELETE FROM velkor_nodes WHERE path = $1 OR (path >= $2 AND path < $3)";
// The rows of a write go as one JSON parameter, in one statement.
constexpr const char* kInsertRows =
    "INSERT INTO velkor_nodes(path, kind, value) SELECT r.path, r.kind, r.value "
    "FROM jsonb_to_recordset($1::jsonb) AS r(path text, kind bigint, value text) "
    "ON CONFLICT (path) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kSelectKinds =
    "SELECT path, kind FROM velkor_nodes WHERE path IN (SELECT jsonb_array_elements_text($1::jsonb))";
constexpr const char* kHasChildren = "SELECT 1 FROM velkor_nodes WHERE path >= $1 AND path < $2 LIMIT 1";
constexpr const char* kDeleteNode = "DELETE FROM velkor_nodes WHERE path = $1";
constexpr const char* kNotify = "SELECT pg_notify($1, $2)";
constexpr const char* kUsage =
    "SELECT count(*), coalesce(sum(length(path) + coalesce(length(value), 0)), 0) FROM velkor_nodes "
    "WHERE path = $1 OR (path >= $2 AND path < $3)";
// A message holds at most 8000 bytes; a longer path is announced as the root.
constexpr std::size_t kMaxAnnouncedPath = 7000;

constexpr auto kObject = static_cast<std::int64_t>(NodeKind::Object);

}  // namespace

PostgresTreeStore::PostgresTreeStore(const std::string& url)
    : url_(url), db_(url), tag_(RandomIdentifier(16)) {
    MigrateSchema(db_);
}

// Without this check, Exec would quietly reconnect and run the statement outside the group, where
// it would be committed at once on its own.
void PostgresTreeStore::CheckGroupAlive() {
    if (inGroup_ && db_.lost())
        throw CloudUnavailable("the profile database went away: this tick's writes are refused");
}

json PostgresTreeStore::Get(const DatabasePath& path) {
    CheckGroupAlive();
    const std::string& p = path.text();
    const auto result = p.empty() ? db_.Exec(kSelectAll) : db_.Exec(kSelectSubtree, {p, SubtreeLower(p), SubtreeUpper(p)});
    TreeRows rows;  // relative path -> node ("" is the node itself)
    for (int i = 0; i < result.rows(); ++i) {
        std::string full = result.Text(i, 0);
        // For p "a/b", the row "a/b" gets the key "" and "a/b/c" gets "c"; the 1 skips the slash.
        // At the root, paths are kept whole.
        std::string rel = p.empty() ? full : (full.size() == p.size() ? std::string() : full.substr(p.size() + 1));
        rows.emplace(std::move(rel), TreeRow{result.Int(i, 1), result.IsNull(i, 2) ? std::string() : result.Text(i, 2)});
    }
    if (p.empty()) rows.emplace("", TreeRow{kObject, {}});  // the root is always an object
    return TreeFromRows(p, rows);
}

void PostgresTreeStore::Set(const DatabasePath& path, const json& value) {
    if (path.IsRoot()) throw CloudError("writing the database root is not allowed");
    CheckValue(value);
    CheckGroupAlive();
    // A transaction of its own, or a savepoint inside the group so a failed write takes nothing
    // else with it. Its statements go in two batches: a round trip each, whatever the write.
    const bool own = !inGroup_;
    const std::string& p = path.text();
    json ancestors = json::array();
    std::string ancestor;
    // Collects the paths above the target but not the target itself: "a/b/c" gives "a" and "a/b".
    for (std::size_t i = 0; i + 1 < path.keys().size(); ++i) {
        if (i) ancestor += '/';
        ancestor += path.keys()[i];
        ancestors.push_back(ancestor);
    }
    try {
        std::vector<pg::Connection::Statement> first = {{own ? "BEGIN" : "SAVEPOINT velkor_write", {}},
                                                        {kDeleteSubtree, {p, SubtreeLower(p), SubtreeUpper(p)}}};
        const bool lookUp = !value.is_null() && !ancestors.empty();
        if (lookUp) first.push_back({kSelectKinds, {ancestors.dump()}});
        // The old subtree is deleted first, so keys absent from the new value don't survive. When
        // the write has its own BEGIN, this batch starts on an idle connection and may be repeated
        // after a loss; the second batch runs inside the open transaction and is not.
        const auto answers = db_.ExecBatch(first);
        std::vector<pg::Connection::Statement> last;
        if (value.is_null()) {
            // Walks up from the parent, deleting each ancestor with no rows beneath it. Whether to
            // go on depends on each answer, so these statements run one at a time. The first
            // ancestor that still has a child ends the walk, as it is itself a child of those
            // above.
            for (DatabasePath a = path.Parent(); !a.IsRoot(); a = a.Parent()) {
                if (db_.Exec(kHasChildren, {SubtreeLower(a.text()), SubtreeUpper(a.text())}).rows() > 0) break;
                db_.Exec(kDeleteNode, {a.text()});
            }
        } else {
            std::map<std::string, std::int64_t> kinds;
            // Answer 2 is the kinds query, after the BEGIN or SAVEPOINT and the DELETE. An
            // ancestor missing from kinds has no row yet.
            if (lookUp)
                for (int i = 0; i < answers[2].rows(); ++i) kinds[answers[2].Text(i, 0)] = answers[2].Int(i, 1);
            json rows = json::array();
            for (std::size_t i = 0; i < ancestors.size(); ++i) {
                const std::string& a = ancestors[i].get_ref<const std::string&>();
                const auto it = kinds.find(a);
                const auto kind = it == kinds.end() ? std::nullopt : std::optional(it->second);
                // A missing ancestor and one that must become an object get the same row, since
                // kInsertRows overwrites kind and value on conflict. For "list/0/x", the key below
                // "list" is "0", an index; the key below "list/0" is "x", which is not.
                if (ChangeFor(kind, ArrayIndex(path.keys()[i + 1]).has_value()) != AncestorChange::Keep)
                    rows.push_back({{"path", a}, {"kind", kObject}, {"value", nullptr}});
            }
            RowsOf(p, value, [&rows](const std::string& at, NodeKind kind, const std::string* text) {
                rows.push_back({{"path", at}, {"kind", static_cast<std::int64_t>(kind)}, {"value", text ? json(*text) : json()}});
            });
            last.push_back({kInsertRows, {rows.dump()}});
        }
        // Sent when the transaction commits, and only then: a follower never hears of a write
        // that was rolled back.
        last.push_back({kNotify, {kChannel, tag_ + " " + (p.size() > kMaxAnnouncedPath ? std::string() : p)}});
        last.push_back({own ? "COMMIT" : "RELEASE SAVEPOINT velkor_write", {}});
        db_.ExecBatch(last);
    } catch (...) {
        // With the connection gone the server ends the transaction itself, and Exec would
        // reconnect just to roll back nothing.
        if (!db_.lost()) {
            try {
                db_.Exec(own ? "ROLLBACK" : "ROLLBACK TO SAVEPOINT velkor_write");
                // ROLLBACK TO leaves the savepoint defined; releasing it puts the group back where
                // it was before this write.
                if (!own) db_.Exec("RELEASE SAVEPOINT velkor_write");
            } catch (const CloudError&) {
            }
        }
        throw;
    }
}

TreeStore::Usage PostgresTreeStore::SubtreeUsage(const DatabasePath& path) {
    CheckGroupAlive();
    const std::string& p = path.text();
    // The query coalesces its sum to 0 because a sum over no rows is NULL, which Int refuses; a
    // path with no rows thus gives zeros.
    const auto result = db_.Exec(kUsage, {p, SubtreeLower(p), SubtreeUpper(p)});
    Usage out;
    if (result.rows() > 0) {
        out.nodes = result.Int(0, 0);
        out.bytes = result.Int(0, 1);
    }
    return out;
}

// Groups don't nest: a second call joins the open one, and the first CommitGroup ends it. inGroup_
// is set only once BEGIN has succeeded.
void PostgresTreeStore::BeginGroup() {
    if (inGroup_) return;
    db_.Exec("BEGIN");
    inGroup_ = true;
}

void PostgresTreeStore::CommitGroup() {
    if (!inGroup_) return;
    // Cleared first, so the store is out of the group even when the commit throws, and a later
    // BeginGroup starts anew.
    inGroup_ = false;
    // Exec would reconnect, and PostgreSQL answers a COMMIT with no transaction open with a mere
    // warning, so the lost writes would look committed.
    if (db_.lost()) throw CloudUnavailable("the profile database went away before the writes were committed");
    try {
        db_.Exec("COMMIT");
    } catch (const CloudError&) {
        if (!db_.lost()) {
            try {
                db_.Exec("ROLLBACK");
            } catch (const CloudError&) {
            }
        }
        throw;
    }
}

std::optional<std::string> PostgresTreeStore::GetMeta(const std::string& key) {
    CheckGroupAlive();
    const auto result = db_.Exec("SELECT value FROM velkor_meta WHERE key = $1", {key});
    // A key that was never set gives nullopt, which stays distinct from a key stored with empty
    // text.
    if (result.rows() == 0) return std::nullopt;
    return result.Text(0, 0);
}

void PostgresTreeStore::SetMeta(const std::string& key, const std::string& value) {
    CheckGroupAlive();
    db_.Exec("INSERT INTO velkor_meta(key, value) VALUES ($1, $2) ON CONFLICT (key) DO UPDATE SET value = excluded.value",
             {key, value});
}

void PostgresTreeStore::DeleteMeta(const std::string& key) {
    CheckGroupAlive();
    db_.Exec("DELETE FROM velkor_meta WHERE key = $1", {key});
}

// The follower takes url_ to open a connection of its own, as db_ is busy with this store's
// blocking statements, and tag_ to leave out this store's own writes.
std::unique_ptr<TreeStore::Follower> PostgresTreeStore::FollowOthers(Changed changed) {
    return std::make_unique<pg::ChangeFollower>(url_, kChannel, tag_, std::move(changed));
}

}  // namespace Velkor
