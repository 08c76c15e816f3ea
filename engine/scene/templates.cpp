/*
 * Stores named factory functions in a map held per application and runs them on request to build
 * objects. Every function goes through Registry, which finds the running application's map and
 * asserts that there is one, so even registering needs a running application.
 */
#include "engine/scene/templates.h"

#include "engine/log/log.h"
#include "engine/loop/app_local.h"
#include "engine/util/assert.h"

#include <map>

namespace engine::Templates {
namespace {
// Each application registers its own templates: they capture what its scenes are built with.
const engine::AppLocal<std::map<std::string, Factory>> g_registry;

std::map<std::string, Factory>& Registry() {
    auto* registry = g_registry.Find();
    VELKOR_ASSERT(registry, "templates belong to an application; none is running");
    return *registry;
}
}  // namespace

// Registering a name again replaces its factory.
void Register(const std::string& name, Factory factory) { Registry()[name] = std::move(factory); }

bool Has(const std::string& name) { return Registry().contains(name); }

GameObject* Instantiate(const std::string& name, GameObject* parent) {
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        Log::Error("[Templates:Instantiate] no template named {0}.", name);
        return nullptr;
    }
    return it->second(parent);
}

// std::map keeps its keys sorted, so the result doesn't depend on registration order.
std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (auto& [name, _] : Registry()) names.push_back(name);
    return names;
}

}  // namespace engine::Templates
