/*
 * Serves reads from one in-memory JSON tree, where a missing node reads as null, and checks a
 * write before the tree is touched.
 */
#include "server/realtime/memory_tree.h"

#include "store/sqlite/json_tree_store.h"
#include "store/tree/cloud_error.h"
#include "store/tree/json_tree.h"

namespace Velkor::server {

nlohmann::json MemoryTree::Get(const DatabasePath& path) const {
    const nlohmann::json* node = JsonTreeFind(root_, path);
    return node ? *node : nlohmann::json();
}

std::string MemoryTree::GetText(const DatabasePath& path) const {
    const nlohmann::json* node = JsonTreeFind(root_, path);
    // The text a null value dumps to, so both getters agree on a missing node.
    return node ? node->dump() : "null";
}

void MemoryTree::Set(const DatabasePath& path, const nlohmann::json& value) {
    if (path.IsRoot()) throw CloudError("writing the database root is not allowed");
    JsonTreeStore::CheckValue(value);
    JsonTreeSet(root_, path, value);
}

}  // namespace Velkor::server
