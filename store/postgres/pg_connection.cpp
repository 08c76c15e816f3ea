/*
 * Runs SQL over one blocking libpq connection and turns its failures into exceptions. Exec sends
 * one statement, ExecBatch several in pipeline mode through SendBatch; both first reopen a lost
 * connection, and both repeat the work once on a new one if the loss came outside a transaction. A
 * connection still lost after that gives CloudUnavailable, a refused statement CloudError.
 */
#include "store/postgres/pg_connection.h"

#include "store/tree/cloud_error.h"

#include <charconv>
#include <vector>

namespace Velkor::pg {
namespace {

// libpq's messages end with a newline; a log line or an answer does not.
// libpq's messages run over lines; an answer or a log line holds one.
std::string OneLine(const char* message) {
    // Runs of blanks shrink to one space and those at either end go: "ERROR:  x\nHINT: y\n"
    // becomes "ERROR: x HINT: y". Null or blank input gives the fixed text at the end.
    std::string text;
    for (const char* c = message ? message : ""; *c; ++c) {
        const bool space = *c == '\n' || *c == '\t' || *c == ' ';
        if (space && (text.empty() || text.back() == ' ')) continue;
        text += space ? ' ' : *c;
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text.empty() ? "no reason given" : text;
}

}  // namespace

std::string Result::Text(int row, int column) const {
    const char* value = PQgetvalue(result_.get(), row, column);
    return std::string(value, static_cast<std::size_t>(PQgetlength(result_.get(), row, column)));
}

// SQL NULL reads as empty text and so throws here; a column that may be NULL needs IsNull or a
// coalesce first. "12a" throws too, since the parse stops before the end.
std::int64_t Result::Int(int row, int column) const {
    const std::string text = Text(row, column);
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        throw CloudError("the profile database answered \"" + text.substr(0, 40) + "\" where a number belongs");
    return value;
}

bool Connection::IsUrl(std::string_view url) {
    return url.starts_with("postgresql://") || url.starts_with("postgres://");
}

Connection::Connection(std::string url) : url_(std::move(url)) {
    if (!IsUrl(url_)) throw CloudError("a profile database is named by a postgresql:// URL");
    Connect();
}

Connection::~Connection() {
    if (conn_) PQfinish(conn_);
}

void Connection::Connect() {
    if (conn_) PQfinish(conn_);
    // A server that does not answer is a clear error within seconds, not a hang.
    const char* keys[] = {"dbname", "connect_timeout", "keepalives_idle", "application_name", "options", nullptr};
    // libpq lets a later entry win over an earlier one. As the URL in dbname comes first, these
    // settings override the same ones inside it.
    const char* values[] = {url_.c_str(), "3", "5", "velkor-server", "-c client_min_messages=warning", nullptr};
    // The 1 makes libpq expand dbname as a full connection string. A failed attempt leaves its
    // PGconn in conn_, so lost() stays true and the next EnsureOpen tries again.
    conn_ = PQconnectdbParams(keys, values, 1);
    if (!conn_) throw CloudUnavailable("the profile database is unavailable: out of memory");
    if (PQstatus(conn_) != CONNECTION_OK)
        throw CloudUnavailable("the profile database is unavailable: " + OneLine(PQerrorMessage(conn_)));
}

// Reports what libpq last saw and sends nothing, so a connection that died while idle still looks
// open until it is used.
bool Connection::lost() const { return !conn_ || PQstatus(conn_) != CONNECTION_OK; }

// A new connection is a new session: an open transaction or a LISTEN of the old one isn't carried
// over.
void Connection::EnsureOpen() {
    if (lost()) Connect();
}

Result Connection::Exec(std::string_view sql, std::initializer_list<Param> params) {
    EnsureOpen();
    std::vector<std::string> owned;
    // Reserved in full so that owned never reallocates: a short string keeps its characters inside
    // the object, and moving it would leave the pointers in values dangling. The copies also end
    // in the zero byte that a string_view may lack.
    owned.reserve(params.size());
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const auto& p : params) {
        if (!p) {
            values.push_back(nullptr);
            continue;
        }
        owned.emplace_back(*p);
        values.push_back(owned.back().c_str());
    }
    const std::string text(sql);
    const auto run = [&] {
        return Result(PQexecParams(conn_, text.c_str(), static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                                   nullptr, 0));
    };
    // A connection the server ended while idle shows only when used. Outside a transaction the
    // statement is tried once more on a new one: every statement of ours may run twice.
    const bool idle = PQtransactionStatus(conn_) == PQTRANS_IDLE;
    Result result = run();
    // The transaction state was read before the send because a lost connection no longer reports
    // it. Inside a transaction nothing is repeated, since its earlier statements went with the old
    // session.
    if (idle && result.status() == PGRES_FATAL_ERROR && lost()) {
        Connect();
        result = run();
    }
    const auto status = result.status();
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
    if (lost()) throw CloudUnavailable("the profile database is unavailable: " + OneLine(PQerrorMessage(conn_)));
    throw CloudError("the profile database refused a statement: " + OneLine(result.error()));
}

std::vector<Result> Connection::ExecBatch(const std::vector<Statement>& statements) {
    EnsureOpen();
    // As in Exec: a batch begun outside a transaction is tried once more on a new connection.
    const bool idle = PQtransactionStatus(conn_) == PQTRANS_IDLE;
    std::string failure;
    auto results = SendBatch(statements, failure);
    if (idle && lost()) {
        Connect();
        failure.clear();
        results = SendBatch(statements, failure);
    }
    if (lost()) throw CloudUnavailable("the profile database is unavailable: " + OneLine(PQerrorMessage(conn_)));
    if (!failure.empty() || results.size() != statements.size())
        throw CloudError("the profile database refused a statement: " + (failure.empty() ? std::string("no answer") : failure));
    return results;
}

std::vector<Result> Connection::SendBatch(const std::vector<Statement>& statements, std::string& failure) {
    std::vector<Result> results;
    if (!PQenterPipelineMode(conn_)) {
        failure = "statements can't be sent together";
        return results;
    }
    for (const auto& s : statements) {
        std::vector<const char*> values;
        for (const auto& p : s.params) values.push_back(p ? p->c_str() : nullptr);
        const std::string text(s.sql);
        if (!PQsendQueryParams(conn_, text.c_str(), static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                               nullptr, 0)) {
            failure = OneLine(PQerrorMessage(conn_));
            break;
        }
    }
    if (failure.empty() && PQpipelineSync(conn_)) {
        // Each statement's answer, then the end of its answers; last the sync's own.
        for (std::size_t i = 0; i < statements.size(); ++i) {
            PGresult* answer = PQgetResult(conn_);
            if (!answer) break;
            results.emplace_back(answer);
            while (PGresult* more = PQgetResult(conn_)) PQclear(more);
            const auto status = results.back().status();
            // Only the first failure is kept: the server skips what follows it up to the sync and
            // answers PGRES_PIPELINE_ABORTED, which would hide the cause.
            if (failure.empty() && status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
                failure = status == PGRES_PIPELINE_ABORTED ? "aborted" : OneLine(results.back().error());
        }
        if (PGresult* sync = PQgetResult(conn_)) PQclear(sync);
    } else if (failure.empty()) {
        failure = OneLine(PQerrorMessage(conn_));
    }
    // PQexecParams refuses to run in pipeline mode, so the connection has to leave it before the
    // next Exec.
    PQexitPipelineMode(conn_);
    return results;
}

}  // namespace Velkor::pg
