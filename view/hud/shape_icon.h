#pragma once

#include "core/types/game_enums.h"
#include "engine/ui/widget.h"

#include <glm/glm.hpp>

#include <vector>

namespace Velkor {

// A filled outline fitted into its rectangle, drawn by the interface itself: the pilots' ships in
// the versus intro and the bolts that fly to the kill counter. Each layer is drawn over the last.
class ShapeIcon : public engine::ui::Widget {
public:
    struct Layer {
        std::vector<glm::vec2> outline;  // counter-clockwise in a y-up frame, within [-1, 1]
        glm::vec4 color{1.0f};
    };

    explicit ShapeIcon(std::string name = {}) : Widget(std::move(name)) {}

    std::vector<Layer> layers;
    float rotation = 0.0f;  // degrees clockwise on screen

    void Draw(engine::ui::Painter& painter) const override;
};

// A top view of the character's ship, nose up: the hull in its own colour inside a rim of `trim`.
std::vector<ShapeIcon::Layer> ShipIconLayers(CharacterId character, glm::vec4 trim);
// The bolt of the bolt counter, in the bolts' colour.
std::vector<ShapeIcon::Layer> BoltIconLayers();

}  // namespace Velkor
