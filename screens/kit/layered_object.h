#pragma once

#include "engine/scene/game_object.h"
#include "engine/ui/ui_layer.h"

#include <utility>

namespace Velkor {

// A scene object with its own interface layer and the component that fills it. The object is
// made inactive so the layer's order is set before it wakes.
template <typename T, typename... Args>
T* AddLayeredObject(engine::GameObject* parent, const char* name, int order, bool safe, Args&&... args) {
    auto* object = engine::GameObject::Create(name, parent);
    object->SetActive(false);
    auto* layer = object->AddComponent<engine::ui::UiLayer>();
    layer->order = order;
    layer->safe = safe;
    auto* component = object->AddComponent<T>(std::forward<Args>(args)...);
    object->SetActive(true);
    return component;
}

}  // namespace Velkor
