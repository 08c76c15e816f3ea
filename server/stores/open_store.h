#pragma once

#include "server/server_options.h"
#include "store/tree/tree_store.h"

#include <memory>

namespace Velkor::server {

// The server's profiles and accounts: the embedded file in the data directory, or the shared
// PostgreSQL database its options name. Throws CloudError with a one-line reason (no password).
std::unique_ptr<TreeStore> OpenServerStore(const ServerOptions& options);

}  // namespace Velkor::server
