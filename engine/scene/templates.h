#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// Templates ("prefabs") are registered factory functions, referenced from settings assets by name.
// Each application holds its own registry (the current one's is used).
namespace Templates {
using Factory = std::function<GameObject*(GameObject* parent)>;

void Register(const std::string& name, Factory factory);
bool Has(const std::string& name);
// Builds the template under `parent` (or as a root); null and an error line for an unknown name.
GameObject* Instantiate(const std::string& name, GameObject* parent = nullptr);
std::vector<std::string> Names();
}  // namespace Templates

}  // namespace engine
