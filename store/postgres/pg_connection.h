#pragma once

#include <cstdint>
#include <initializer_list>
#include <libpq-fe.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Velkor::pg {

// One answer of the database; its text is outside data like any other.
class Result {
public:
    explicit Result(PGresult* result) : result_(result, &PQclear) {}
    ExecStatusType status() const { return result_ ? PQresultStatus(result_.get()) : PGRES_FATAL_ERROR; }
    const char* error() const { return result_ ? PQresultErrorMessage(result_.get()) : "no answer"; }
    int rows() const { return PQntuples(result_.get()); }
    bool IsNull(int row, int column) const { return PQgetisnull(result_.get(), row, column) != 0; }
    std::string Text(int row, int column) const;
    // Throws CloudError when the column does not hold a whole number.
    std::int64_t Int(int row, int column) const;

private:
    std::unique_ptr<PGresult, decltype(&PQclear)> result_;
};

// A blocking connection to PostgreSQL. Every value goes as a parameter, never spliced into SQL.
// Throws CloudUnavailable when the server can't be reached (the connection is tried again on the
// next call), CloudError when a statement fails.
class Connection {
public:
    // `url` is a postgresql:// URL (a socket folder goes in its host parameter).
    explicit Connection(std::string url);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    using Param = std::optional<std::string_view>;  // nullopt: SQL NULL
    Result Exec(std::string_view sql, std::initializer_list<Param> params = {});
    struct Statement {
        std::string_view sql;
        std::vector<std::optional<std::string>> params;
    };
    // Sends the statements together and waits once for all their answers: one round trip. They
    // run in order; none runs after one that fails, and the first failure is thrown.
    std::vector<Result> ExecBatch(const std::vector<Statement>& statements);
    // Whether the connection was lost since it was last made: a transaction open then is gone.
    bool lost() const;
    // Connects again when the connection was lost; throws CloudUnavailable when it can't.
    void EnsureOpen();
    PGconn* handle() const { return conn_; }

    // Whether `url` is one this class opens: postgresql:// or postgres://.
    static bool IsUrl(std::string_view url);

private:
    void Connect();
    std::vector<Result> SendBatch(const std::vector<Statement>& statements, std::string& failure);

    std::string url_;
    PGconn* conn_ = nullptr;
};

}  // namespace Velkor::pg
