#include "store/sqlite/json_tree_store.h"

#include "engine/util/bounded_json.h"
#include "store/tree/cloud_error.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <vector>

namespace Velkor {
namespace {

enum NodeKind : std::int64_t {
    kObject = 1,
    kArray = 2,
    kValue = 3
};

// Every row strictly below `path` has a path in [path + "/", path + "0"): '0' follows '/'.
std::string Lower(const std::string& path) { return path + "/"; }
std::string Upper(const std::string& path) { return path + "0"; }

// Without recursion: a value is outside data until checked, however deep it nests.
void CheckKeys(const nlohmann::json& value) {
    std::vector<std::pair<const nlohmann::json*, std::size_t>> pending{{&value, 0}};
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        if (!node->is_structured()) continue;
        if (depth + 1 > JsonTreeStore::kMaxValueDepth)
            throw CloudError("a written value nests at most " + std::to_string(JsonTreeStore::kMaxValueDepth) + " levels deep");
        if (node->is_object()) {
            for (auto it = node->begin(); it != node->end(); ++it) {
                std::string why;
                if (!DatabasePath::IsValidKey(it.key(), &why))
                    throw CloudError("invalid key \"" + it.key() + "\" in written value: " + why);
                pending.emplace_back(&it.value(), depth + 1);
            }
        } else {
            for (const auto& v : *node) pending.emplace_back(&v, depth + 1);
        }
    }
}

std::optional<long> ArrayIndex(std::string_view key) {
    long v = 0;
    auto [p, ec] = std::from_chars(key.data(), key.data() + key.size(), v);
    if (ec != std::errc() || p != key.data() + key.size() || v < 0) return std::nullopt;
    return v;
}

struct Row {
    std::int64_t kind;
    std::string value;
};

// Every node below the one read hangs from a container: an object, or an array by index. A node
// whose parent is missing would be dropped without a word, and the next write would lose it.
void CheckShape(const std::string& base, const std::map<std::string, Row>& rows) {
    auto full = [&](const std::string& rel) { return base.empty() ? rel : rel.empty() ? base
                                                                                      : base + "/" + rel; };
    for (const auto& [rel, row] : rows) {
        if (row.kind != kObject && row.kind != kArray && row.kind != kValue)
            throw CloudError("the store is damaged: the node " + full(rel) + " is of no known kind");
        if (rel.empty()) continue;
        if (std::size_t(std::count(rel.begin(), rel.end(), '/')) >= engine::kMaxJsonDepth)
            throw CloudError("the store is damaged: the node " + full(rel) + " nests deeper than " +
                             std::to_string(engine::kMaxJsonDepth) + " levels");
        const auto slash = rel.find_last_of('/');
        const std::string parent = slash == std::string::npos ? std::string() : rel.substr(0, slash);
        const auto it = rows.find(parent);
        if (it == rows.end())
            throw CloudError("the store is damaged: the node " + full(rel) + " has lost its parent " + full(parent));
        const bool indexed = ArrayIndex(std::string_view(rel).substr(slash == std::string::npos ? 0 : slash + 1)).has_value();
        if (it->second.kind == kValue || (it->second.kind == kArray && !indexed))
            throw CloudError("the store is damaged: the node " + full(rel) + " can't sit under " + full(parent));
    }
}

}  // namespace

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
    sqlite::Statement list(db_.handle(), "SELECT type || ' ' || name FROM sqlite_master ORDER BY 1");
    while (list.Step()) objects.push_back(list.Text(0));
    // Our names with other columns are someone else's tables too; nothing may be written (not even
    // the journal mode) before both are known to be ours.
    const auto columns = [this](const char* table) {
        std::vector<std::string> names;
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

JsonTreeStore::~JsonTreeStore() = default;

nlohmann::json JsonTreeStore::Get(const DatabasePath& path) {
    const std::string& p = path.text();
    std::map<std::string, Row> rows;  // relative path -> node ("" is the node itself)
    auto& q = sql_->selectSubtree;
    q.Bind(1, p).Bind(2, p.empty() ? std::string() : Lower(p)).Bind(3, p.empty() ? std::string("\xff") : Upper(p));
    while (q.Step()) {
        std::string full = q.Text(0);
        std::string rel = p.empty() ? full : (full.size() == p.size() ? std::string() : full.substr(p.size() + 1));
        rows.emplace(std::move(rel), Row{q.Int(1), q.Text(2)});
    }
    q.Reset();
    if (p.empty()) rows.emplace("", Row{kObject, {}});  // the root is always an object
    if (!rows.contains("")) return nullptr;
    CheckShape(p, rows);

    // Children per parent, in key order; arrays are re-ordered by index when built.
    std::map<std::string, std::vector<std::string>> children;
    for (const auto& [rel, _] : rows) {
        if (rel.empty()) continue;
        const auto slash = rel.find_last_of('/');
        children[slash == std::string::npos ? std::string() : rel.substr(0, slash)].push_back(rel);
    }
    auto build = [&](auto&& self, const std::string& rel) -> nlohmann::json {
        const Row& row = rows.at(rel);
        if (row.kind == kValue) {
            auto value = engine::ParseBoundedJson(row.value);
            if (value.is_discarded())
                throw CloudError("the store is damaged: the value at " + (p.empty() ? rel : rel.empty() ? p
                                                                                                        : p + "/" + rel) +
                                 " is not JSON or nests too deep");
            return value;
        }
        auto it = children.find(rel);
        const std::vector<std::string> none;
        const auto& kids = it == children.end() ? none : it->second;
        auto keyOf = [&](const std::string& child) {
            return rel.empty() ? child : child.substr(rel.size() + 1);
        };
        if (row.kind == kArray) {
            std::vector<std::pair<long, std::string>> ordered;
            for (const auto& k : kids) ordered.emplace_back(ArrayIndex(keyOf(k)).value_or(0), k);
            std::sort(ordered.begin(), ordered.end());
            nlohmann::json arr = nlohmann::json::array();
            for (const auto& [_, k] : ordered) arr.push_back(self(self, k));
            return arr;
        }
        nlohmann::json obj = nlohmann::json::object();
        for (const auto& k : kids) obj[keyOf(k)] = self(self, k);
        return obj;
    };
    return build(build, "");
}

void JsonTreeStore::InsertTree(const std::string& path, const nlohmann::json& value) {
    auto& ins = sql_->insertNode;
    if (value.is_object()) {
        ins.Bind(1, path).Bind(2, std::int64_t{kObject}).BindNull(3);
        ins.Run();
        for (auto it = value.begin(); it != value.end(); ++it)
            if (!it.value().is_null()) InsertTree(path + "/" + it.key(), it.value());
    } else if (value.is_array()) {
        ins.Bind(1, path).Bind(2, std::int64_t{kArray}).BindNull(3);
        ins.Run();
        for (std::size_t i = 0; i < value.size(); ++i) InsertTree(path + "/" + std::to_string(i), value[i]);
    } else {
        ins.Bind(1, path).Bind(2, std::int64_t{kValue}).Bind(3, value.dump());
        ins.Run();
    }
}

void JsonTreeStore::DeleteSubtree(const std::string& path) {
    auto& del = sql_->deleteSubtree;
    del.Bind(1, path).Bind(2, Lower(path)).Bind(3, Upper(path));
    del.Run();
}

void JsonTreeStore::PruneEmptyAncestors(const DatabasePath& path) {
    for (DatabasePath a = path.Parent(); !a.IsRoot(); a = a.Parent()) {
        auto& has = sql_->hasChildren;
        has.Bind(1, Lower(a.text())).Bind(2, Upper(a.text()));
        const bool any = has.Step();
        has.Reset();
        if (any) return;
        sql_->deleteNode.Bind(1, a.text());
        sql_->deleteNode.Run();
    }
}

void JsonTreeStore::CheckValue(const nlohmann::json& value) { CheckKeys(value); }

void JsonTreeStore::BeginGroup() {
    if (inGroup_) return;
    db_.Exec("BEGIN IMMEDIATE");
    inGroup_ = true;
}

void JsonTreeStore::CommitGroup() {
    if (!inGroup_) return;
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
    try {
        db_.Exec("ROLLBACK");
    } catch (const CloudError&) {
    }
}

void JsonTreeStore::Set(const DatabasePath& path, const nlohmann::json& value) {
    if (path.IsRoot()) throw CloudError("writing the database root is not allowed");
    CheckKeys(value);
    sqlite::Savepoint tx(db_);
    DeleteSubtree(path.text());
    if (value.is_null()) {
        PruneEmptyAncestors(path);
    } else {
        // Ancestors become containers: a plain value in the way is replaced by an object, and an
        // array keeps its kind only while the key below it is an index.
        std::string ancestor;
        for (std::size_t i = 0; i + 1 < path.keys().size(); ++i) {
            if (i) ancestor += '/';
            ancestor += path.keys()[i];
            const bool indexBelow = ArrayIndex(path.keys()[i + 1]).has_value();
            auto& sel = sql_->selectNode;
            sel.Bind(1, ancestor);
            const std::optional<std::int64_t> kind = sel.Step() ? std::optional(sel.Int(0)) : std::nullopt;
            sel.Reset();
            if (!kind) {
                sql_->insertNode.Bind(1, ancestor).Bind(2, std::int64_t{kObject}).BindNull(3);
                sql_->insertNode.Run();
            } else if (*kind == kValue || (*kind == kArray && !indexBelow)) {
                sql_->updateKind.Bind(1, ancestor).Bind(2, std::int64_t{kObject});
                sql_->updateKind.Run();
            }
        }
        InsertTree(path.text(), value);
    }
    tx.Commit();
}

JsonTreeStore::Usage JsonTreeStore::SubtreeUsage(const DatabasePath& path) {
    auto& q = sql_->usage;
    q.Bind(1, path.text()).Bind(2, Lower(path.text())).Bind(3, Upper(path.text()));
    Usage out;
    if (q.Step()) {
        out.nodes = q.Int(0);
        out.bytes = q.Int(1);
    }
    q.Reset();
    return out;
}

JsonTreeStore::Usage JsonTreeStore::UsageOf(const DatabasePath& path, const nlohmann::json& value) {
    // The rows InsertTree would write, walked without recursion.
    Usage out;
    std::vector<std::pair<const nlohmann::json*, std::size_t>> pending{{&value, path.text().size()}};
    while (!pending.empty()) {
        auto [node, pathBytes] = pending.back();
        pending.pop_back();
        ++out.nodes;
        out.bytes += static_cast<std::int64_t>(pathBytes);
        if (node->is_object()) {
            out.widest = std::max(out.widest, static_cast<std::int64_t>(node->size()));
            for (auto it = node->begin(); it != node->end(); ++it)
                if (!it.value().is_null()) pending.emplace_back(&it.value(), pathBytes + 1 + it.key().size());
        } else if (node->is_array()) {
            out.widest = std::max(out.widest, static_cast<std::int64_t>(node->size()));
            for (std::size_t i = 0; i < node->size(); ++i)
                pending.emplace_back(&(*node)[i], pathBytes + 1 + std::to_string(i).size());
        } else {
            out.bytes += static_cast<std::int64_t>(node->dump().size());
        }
    }
    return out;
}

std::optional<std::string> JsonTreeStore::GetMeta(const std::string& key) {
    auto& q = sql_->getMeta;
    q.Bind(1, key);
    std::optional<std::string> out;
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
