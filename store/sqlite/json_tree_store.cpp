/*
 * Stores a JSON tree in an SQLite file as one row per node, keyed by path, beside a small table of
 * keys and values. The constructor checks that the file is new or already holds these tables,
 * creates them if needed, and then prepares the statements the other methods share. Set works in a
 * savepoint: it deletes the old subtree, then either prunes the ancestors or adjusts them and
 * inserts the new rows. BeginGroup and CommitGroup wrap several writes in one transaction.
 */
#include "store/sqlite/json_tree_store.h"

#include "store/tree/cloud_error.h"
#include "store/tree/tree_rows.h"

#include <vector>

namespace Velkor {
namespace {

constexpr auto kObject = static_cast<std::int64_t>(NodeKind::Object);

}  // namespace

// Prepared once and reused, each with its own bindings and cursor. SQLite can't prepare a
// statement that names a missing table, so this is built only after the constructor has created
// both.
struct JsonTreeStore::Statements {
    sqlite::Statement selectSubtree, selectNode, insertNode, deleteSubtree, deleteNode, hasChildren, updateKind;
    sqlite::Statement getMeta, setMeta, deleteMeta, usage;
    explicit Statements(sqlite3* db)
        : selectSubtree(db, "SELECT path, kind, value FROM nodes WHERE path = ?1 OR (path >= ?2 AND path < ?3) ORDER BY path"),
          selectNode(db, "SELECT kind FROM nodes WHERE path = ?1"),
          insertNode(db, "INSERT OR REPLACE INTO nodes(path, kind, value) VALUES (?1, ?2, ?3)"),
          deleteSubtree(db, "DELETE FROM nodes WHERE path = ?1 OR (path >= ?2 AND path < ?3)"),
          deleteNode(db, "DELETE FROM nodes WHERE path = ?1"),
          hasChildren(db, "SELECT 1 FROM nodes WHERE path >= ?1 AND path < ?2 LIMIT 1"),
          updateKind(db, "UPDATE nodes SET kind = ?2, value = NULL WHERE path = ?1"),
          getMeta(db, "SELECT value FROM meta WHERE key = ?1"),
          setMeta(db, "INSERT OR REPLACE INTO meta(key, value) VALUES (?1, ?2)"),
          deleteMeta(db, "DELETE FROM meta WHERE key = ?1"),
          usage(db,
                "SELECT count(*), ifnull(sum(length(path) + ifnull(length(value), 0)), 0) FROM nodes "
                "WHERE path = ?1 OR (path >= ?2 AND path < ?3)") {}
};

JsonTreeStore::JsonTreeStore(const std::filesystem::path& file) : db_(file) {
    // Has to run before CREATE TABLE, which would otherwise add these tables to another program's
    // file.
    CheckOurs();
    db_.Exec(
        "CREATE TABLE IF NOT EXISTS nodes(path TEXT PRIMARY KEY, kind INTEGER NOT NULL, value TEXT) WITHOUT ROWID;"
        "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;");
    // Only after the tables exist: a file cut short before them is still empty, so still new.
    db_.UseWriteAheadLog();
    sql_ = std::make_unique<Statements>(db_.handle());
}

void JsonTreeStore::CheckOurs() {
    // An empty file (no pages) is a new store; any other database must hold exactly our two tables.
    {
        sqlite::Statement pages(db_.handle(), "PRAGMA page_count");
        if (pages.Step() && pages.Int(0) == 0) return;
    }
    std::vector<std::string> objects;
    // Lists indexes, views and triggers as well as tables, so an extra one of any kind makes the
    // file count as foreign. The sort gives the fixed order that the comparison below relies on.
    sqlite::Statement list(db_.handle(), "SELECT type || ' ' || name FROM sqlite_master ORDER BY 1");
    while (list.Step()) objects.push_back(list.Text(0));
    // Our names with other columns are someone else's tables too; nothing may be written (not even
    // the journal mode) before both are known to be ours.
    const auto columns = [this](const char* table) {
        std::vector<std::string> names;
        // cid is the column's position, so a table with the same columns in another order is
        // refused too.
        sqlite::Statement info(db_.handle(), std::string("SELECT name FROM pragma_table_info('") + table + "') ORDER BY cid");
        while (info.Step()) names.push_back(info.Text(0));
        return names;
    };
    if (objects != std::vector<std::string>{"table meta", "table nodes"} ||
        columns("nodes") != std::vector<std::string>{"path", "kind", "value"} ||
        columns("meta") != std::vector<std::string>{"key", "value"})
        throw CloudError("the file " + db_.file().string() +
                         " is a database of another program, not a velkor store; it was left untouched");
}

// Defined here because destroying sql_ needs the full definition of Statements, which exists only
// in this source file.
JsonTreeStore::~JsonTreeStore() = default;

nlohmann::json JsonTreeStore::Get(const DatabasePath& path) {
    const std::string& p = path.text();
    TreeRows rows;  // relative path -> node ("" is the node itself)
    auto& q = sql_->selectSubtree;
    // For the root the range runs from "" to "\xff": no UTF-8 text contains the byte 0xFF, so
    // every path sorts below it and all rows match.
    q.Bind(1, p).Bind(2, p.empty() ? std::string() : SubtreeLower(p)).Bind(3, p.empty() ? std::string("\xff") : SubtreeUpper(p));
    while (q.Step()) {
        std::string full = q.Text(0);
        // Reading "a/b" turns the row "a/b" into the key "" and "a/b/c" into "c"; the 1 skips the
        // slash.
        std::string rel = p.empty() ? full : (full.size() == p.size() ? std::string() : full.substr(p.size() + 1));
        rows.emplace(std::move(rel), TreeRow{q.Int(1), q.Text(2)});
    }
    q.Reset();
    if (p.empty()) rows.emplace("", TreeRow{kObject, {}});  // the root is always an object
    return TreeFromRows(p, rows);
}

// Expects the old subtree to be gone already. INSERT OR REPLACE overwrites only rows with the same
// path, so writing {"x":1} over {"y":2} at "a" would otherwise leave "a/y" behind.
void JsonTreeStore::InsertTree(const std::string& path, const nlohmann::json& value) {
    auto& ins = sql_->insertNode;
    RowsOf(path, value, [&ins](const std::string& at, NodeKind kind, const std::string* text) {
        ins.Bind(1, at).Bind(2, static_cast<std::int64_t>(kind));
        if (text)
            ins.Bind(3, *text);
        else
            ins.BindNull(3);
        ins.Run();
    });
}

void JsonTreeStore::DeleteSubtree(const std::string& path) {
    auto& del = sql_->deleteSubtree;
    del.Bind(1, path).Bind(2, SubtreeLower(path)).Bind(3, SubtreeUpper(path));
    del.Run();
}

// Call after the subtree is deleted, or its own rows would still count as children. With "a/b/c"
// gone and "a/d" left, "a/b" has nothing beneath it and is deleted, then "a" still has "a/d" and
// the walk stops; ancestors further up hold "a" and need no look.
void JsonTreeStore::PruneEmptyAncestors(const DatabasePath& path) {
    for (DatabasePath a = path.Parent(); !a.IsRoot(); a = a.Parent()) {
        auto& has = sql_->hasChildren;
        has.Bind(1, SubtreeLower(a.text())).Bind(2, SubtreeUpper(a.text()));
        const bool any = has.Step();
        // The query may have stopped on a row. Resetting ends that read before the delete and
        // frees the statement for the next ancestor.
        has.Reset();
        if (any) return;
        sql_->deleteNode.Bind(1, a.text());
        sql_->deleteNode.Run();
    }
}

void JsonTreeStore::BeginGroup() {
    if (inGroup_) return;
    // IMMEDIATE takes SQLite's write lock at once, so a clash with another writer shows here
    // rather than at some write in the middle of the group.
    db_.Exec("BEGIN IMMEDIATE");
    inGroup_ = true;
}

void JsonTreeStore::CommitGroup() {
    if (!inGroup_) return;
    // Cleared before the COMMIT, so a failed commit still ends the group and the next BeginGroup
    // opens a new transaction.
    inGroup_ = false;
    try {
        db_.Exec("COMMIT");
    } catch (const CloudError&) {
        RollbackAfterFailedCommit();
        throw;
    }
}

void JsonTreeStore::RollbackAfterFailedCommit() {
    // A failed COMMIT may leave the transaction open; nothing of it may reach the disk later.
    if (sqlite3_get_autocommit(db_.handle())) return;
    // An error here is dropped so that CommitGroup can rethrow the one from the COMMIT, which
    // tells the real cause.
    try {
        db_.Exec("ROLLBACK");
    } catch (const CloudError&) {
    }
}

void JsonTreeStore::Set(const DatabasePath& path, const nlohmann::json& value) {
    if (path.IsRoot()) throw CloudError("writing the database root is not allowed");
    CheckValue(value);
    // A savepoint works both inside a group's transaction and on its own, where SQLite opens a
    // transaction for it. tx.Commit() is reached only when no step below has thrown.
    sqlite::Savepoint tx(db_);
    DeleteSubtree(path.text());
    if (value.is_null()) {
        PruneEmptyAncestors(path);
    } else {
        // Ancestors become containers: a plain value in the way is replaced by an object, and an
        // array keeps its kind only while the key below it is an index.
        std::string ancestor;
        // Stops one key short of the end: for "a/b/c" it visits "a" and "a/b", and InsertTree
        // writes "a/b/c" itself.
        for (std::size_t i = 0; i + 1 < path.keys().size(); ++i) {
            if (i) ancestor += '/';
            ancestor += path.keys()[i];
            // For "list/0/x" this is true at "list", whose next key is "0", and false at "list/0",
            // whose next key is "x".
            const bool indexBelow = ArrayIndex(path.keys()[i + 1]).has_value();
            auto& sel = sql_->selectNode;
            sel.Bind(1, ancestor);
            // nullopt means the ancestor has no row yet, which is different from a row of any
            // kind.
            const std::optional<std::int64_t> kind = sel.Step() ? std::optional(sel.Int(0)) : std::nullopt;
            sel.Reset();
            switch (ChangeFor(kind, indexBelow)) {
                case AncestorChange::Insert:
                    sql_->insertNode.Bind(1, ancestor).Bind(2, kObject).BindNull(3);
                    sql_->insertNode.Run();
                    break;
                case AncestorChange::MakeObject:
                    // The statement also sets value to NULL, so the text of a plain value that
                    // stood here doesn't linger in what is now an object.
                    sql_->updateKind.Bind(1, ancestor).Bind(2, kObject);
                    sql_->updateKind.Run();
                    break;
                case AncestorChange::Keep: break;
            }
        }
        InsertTree(path.text(), value);
    }
    tx.Commit();
}

JsonTreeStore::Usage JsonTreeStore::SubtreeUsage(const DatabasePath& path) {
    auto& q = sql_->usage;
    q.Bind(1, path.text()).Bind(2, SubtreeLower(path.text())).Bind(3, SubtreeUpper(path.text()));
    Usage out;
    // An aggregate without GROUP BY gives one row even when no node matches, and ifnull turns the
    // empty sum into 0, so an absent path reports zeros.
    if (q.Step()) {
        out.nodes = q.Int(0);
        out.bytes = q.Int(1);
    }
    q.Reset();
    return out;
}

std::optional<std::string> JsonTreeStore::GetMeta(const std::string& key) {
    auto& q = sql_->getMeta;
    q.Bind(1, key);
    std::optional<std::string> out;
    // The text is taken before Reset, after which the column can no longer be read. No row leaves
    // out as nullopt, distinct from a stored empty value.
    if (q.Step()) out = q.Text(0);
    q.Reset();
    return out;
}

void JsonTreeStore::SetMeta(const std::string& key, const std::string& value) {
    sql_->setMeta.Bind(1, key).Bind(2, value);
    sql_->setMeta.Run();
}

void JsonTreeStore::DeleteMeta(const std::string& key) {
    sql_->deleteMeta.Bind(1, key);
    sql_->deleteMeta.Run();
}

}  // namespace Velkor
