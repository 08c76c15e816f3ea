/*
 * Keeps a material's named floats and colours in two flat lists, searched front to back by one
 * helper. Setters overwrite an entry in place or append it, so a name occurs at most once per
 * list; getters return the caller's fallback when it is absent.
 */
#include "engine/render/material.h"

#include <algorithm>
#include <atomic>

namespace engine {
namespace {

template <typename V>
auto Find(V& list, std::string_view name) {
    return std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.first == name; });
}

}  // namespace

std::uint32_t Material::NextId() {
    // Relaxed order is enough: the atomic add alone keeps ids distinct across threads, and no
    // other data is published through it.
    static std::atomic<std::uint32_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void Material::SetFloat(std::string_view name, float value) {
    // Bumped even when the value stays the same; nothing is compared first.
    ++version_;
    if (auto it = Find(floats_, name); it != floats_.end()) {
        it->second = value;
        return;
    }
    floats_.emplace_back(std::string(name), value);
}

float Material::GetFloat(std::string_view name, float fallback) const {
    auto it = Find(floats_, name);
    return it == floats_.end() ? fallback : it->second;
}

void Material::SetColor(std::string_view name, glm::vec4 value) {
    ++version_;
    if (auto it = Find(colors_, name); it != colors_.end()) {
        it->second = value;
        return;
    }
    colors_.emplace_back(std::string(name), value);
}

glm::vec4 Material::GetColor(std::string_view name, glm::vec4 fallback) const {
    auto it = Find(colors_, name);
    return it == colors_.end() ? fallback : it->second;
}

bool Material::HasProperty(std::string_view name) const {
    return Find(floats_, name) != floats_.end() || Find(colors_, name) != colors_.end();
}

}  // namespace engine
