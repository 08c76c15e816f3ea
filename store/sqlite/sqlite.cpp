/*
 * Wraps SQLite's C handles in objects that free them when destroyed, and reports failures to
 * prepare, bind, step or execute as CloudError. A Database opens and checks the file, a Statement
 * is prepared on its handle, and a Savepoint brackets writes sent through the same connection.
 * Parameters are bound before the first Step and bound again after Reset, which clears them.
 */
#include "store/sqlite/sqlite.h"

#include "engine/log/log.h"
#include "store/tree/cloud_error.h"

namespace Velkor::sqlite {
namespace {

[[noreturn]] void Fail(sqlite3* db, std::string_view what) {
    throw CloudError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

}  // namespace

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK)
        Fail(db, "store query failed");
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement& Statement::Bind(int index, std::string_view text) {
    // SQLite copies the text, so the caller's buffer need only last for this call.
    if (sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        Fail(db_, "store bind failed");
    return *this;
}

Statement& Statement::Bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) Fail(db_, "store bind failed");
    return *this;
}

Statement& Statement::BindNull(int index) {
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) Fail(db_, "store bind failed");
    return *this;
}

bool Statement::Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Copied before Reset, since a later call on the connection can replace SQLite's message.
    std::string why = sqlite3_errmsg(db_);
    Reset();
    throw CloudError("store step failed: " + why);
}

void Statement::Run() {
    while (Step()) {
    }
    Reset();
}

void Statement::Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

std::string Statement::Text(int column) const {
    // The text is fetched before its byte count, because fetching may convert the value and change
    // its length. SQL NULL comes back as an empty string, so IsNull is needed to tell the two
    // apart.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

std::int64_t Statement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }
bool Statement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

Database::Database(const std::filesystem::path& file) : file_(file) {
    const int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw CloudError("can't open the store " + file.string() + ": " + why);
    }
    sqlite3_busy_timeout(db_, 5000);
    try {
        // A file that is not a database, or a damaged one, must be reported, never rebuilt over.
        Statement check(db_, "PRAGMA quick_check");
        if (!check.Step() || check.Text(0) != "ok") throw CloudError("integrity check failed");
    } catch (const CloudError& e) {
        // Unwinding has already finalized the check statement, so the close isn't refused as busy.
        // The destructor doesn't run after a throwing constructor, which is why the handle is
        // closed by hand.
        sqlite3_close(db_);
        db_ = nullptr;
        throw CloudError("the store " + file.string() + " is corrupt (" + e.what() + "); it was left untouched");
    }
    Exec("PRAGMA foreign_keys=ON");
}

void Database::UseWriteAheadLog() {
    // WAL with full syncs: a write that returned survives a crash or a power cut.
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=FULL");
}

Database::~Database() {
    if (db_) sqlite3_close_v2(db_);
}

void Database::Exec(std::string_view sql) {
    char* err = nullptr;
    const std::string text(sql);
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string why = err ? err : "unknown error";
        sqlite3_free(err);
        throw CloudError("store command failed: " + why);
    }
}

// Outside a transaction SAVEPOINT starts one; nested ones may share the name because SQLite
// matches the innermost.
Savepoint::Savepoint(Database& db) : db_(db) { db_.Exec("SAVEPOINT write"); }

Savepoint::~Savepoint() {
    if (done_) return;
    try {
        // ROLLBACK TO undoes the changes but leaves the savepoint open, so RELEASE must follow to
        // end it.
        db_.Exec("ROLLBACK TO write");
        db_.Exec("RELEASE write");
    } catch (const CloudError& e) {
        engine::Log::Error("[Store:Rollback] {0}", e.what());
    }
}

void Savepoint::Commit() {
    db_.Exec("RELEASE write");
    // Set only once RELEASE has succeeded; if it throws, the destructor still tries to roll back.
    done_ = true;
}

}  // namespace Velkor::sqlite
