#pragma once

#include "engine/scene/component.h"

#include <glm/glm.hpp>

namespace engine {

// The sun (one directional light, along its object's forward) or a point light at its object.
class Light : public Component {
public:
    enum class Type {
        Directional,
        Point
    };
    Type type = Type::Point;
    glm::vec3 color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;  // point lights only
};

}  // namespace engine
