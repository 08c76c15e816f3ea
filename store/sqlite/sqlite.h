#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Velkor::sqlite {

// A prepared statement; text is always bound, never spliced into SQL.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, std::int64_t value);
    Statement& BindNull(int index);
    // True while there is a row; throws CloudError on failure.
    bool Step();
    void Run();  // steps to completion
    void Reset();

    std::string Text(int column) const;
    std::int64_t Int(int column) const;
    bool IsNull(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

class Database {
public:
    // Opens (creating when missing) the file; throws CloudError when it can't, or when the file is
    // not a healthy database. A corrupt file is left as it is for the player to rescue.
    explicit Database(const std::filesystem::path& file);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Switches the file to write-ahead logging with full syncs. Changes the file: only for ours.
    void UseWriteAheadLog();

    sqlite3* handle() const { return db_; }
    void Exec(std::string_view sql);
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
};

// A transaction of its own, or a nested one inside a transaction already open: commits (or
// releases) on Commit(), and undoes only its own changes if left without it.
class Savepoint {
public:
    explicit Savepoint(Database& db);
    ~Savepoint();
    void Commit();

private:
    Database& db_;
    bool done_ = false;
};

}  // namespace Velkor::sqlite
