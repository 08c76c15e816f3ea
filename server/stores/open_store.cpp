/*
 * Picks the store by options.storeUrl: empty opens the SQLite file in the data directory, anything
 * else goes to PostgreSQL.
 */
#include "server/stores/open_store.h"

#include "engine/log/log.h"
#include "engine/util/url_secrets.h"
#include "store/postgres/postgres_tree_store.h"
#include "store/sqlite/json_tree_store.h"

namespace Velkor::server {

std::unique_ptr<TreeStore> OpenServerStore(const ServerOptions& options) {
    if (options.storeUrl.empty()) return std::make_unique<JsonTreeStore>(options.dataDir / "server.sqlite3");
    auto store = std::make_unique<PostgresTreeStore>(options.storeUrl);
    // The URL can carry a password, so only the stripped form may reach the log.
    engine::Log::Info("[Server:Store] profiles in {0}", engine::WithoutPassword(options.storeUrl));
    return store;
}

}  // namespace Velkor::server
