#include "store/postgres/pg_connection.h"
#include "store/postgres/postgres_tree_store.h"
#include "store/tree/cloud_error.h"

namespace Velkor {
namespace {

constexpr std::int64_t kSchemaVersion = 1;
// Any number the servers agree on: only one of them changes the schema at a time.
constexpr const char* kMigrationLock = "7420011";

}  // namespace

void MigrateSchema(pg::Connection& db) {
    db.Exec("BEGIN");
    try {
        db.Exec("SELECT pg_advisory_xact_lock($1::bigint)", {kMigrationLock});
        db.Exec("CREATE TABLE IF NOT EXISTS velkor_schema(version bigint NOT NULL)");
        const auto found = db.Exec("SELECT max(version) FROM velkor_schema");
        const std::int64_t version = found.IsNull(0, 0) ? 0 : found.Int(0, 0);
        if (version > kSchemaVersion)
            throw CloudError("the profile database holds schema " + std::to_string(version) + ", newer than this server's " +
                             std::to_string(kSchemaVersion) + ": update the server");
        if (version < 1) {
            // Paths compare byte by byte, whatever the database's locale: a subtree is a range.
            db.Exec(
                "CREATE TABLE velkor_nodes(path text COLLATE \"C\" PRIMARY KEY, kind bigint NOT NULL, value text)");
            db.Exec("CREATE TABLE velkor_meta(key text COLLATE \"C\" PRIMARY KEY, value text NOT NULL)");
            db.Exec("INSERT INTO velkor_schema(version) VALUES (1)");
        }
        db.Exec("COMMIT");
    } catch (...) {
        if (!db.lost()) db.Exec("ROLLBACK");
        throw;
    }
}

}  // namespace Velkor
