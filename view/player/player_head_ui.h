#pragma once

#include "engine/render/canvas.h"
#include "engine/scene_render/canvas_drawer.h"

#include <glm/glm.hpp>

#include <optional>

namespace engine {
class FontAtlas;
}

namespace Velkor {

class HeadLabelLayout;
class PlayerView;
struct LabelBox;

// The name label and effect bar floating over a ship, in screen space.
class PlayerHeadUI : public engine::CanvasDrawer {
public:
    engine::FontAtlas* font = nullptr;
    engine::TextureHandle fontTexture;
    HeadLabelLayout* layout = nullptr;  // shared by the match's labels so close ones do not overlap

    void SetPlayer(PlayerView* view);
    PlayerView* followPlayer() const { return player_; }
    glm::vec4 textColor() const { return textColor_; }
    // The bar's fill (0 to 1) when it shows: the person's own label, the first effect marked to show.
    std::optional<float> effectDuration() const;
    // The name as shown: after the team's shape when the colour-blind aid is on.
    std::string ShownName() const;

    // Where the name's backing sits on a `size` screen, when the label shows.
    std::optional<LabelBox> NameBox(const engine::Camera& camera, glm::vec2 size) const;
    // The screen box the followed ship covers, when it shows: labels keep off it.
    std::optional<LabelBox> ShipBox(const engine::Camera& camera, glm::vec2 size) const;
    static constexpr float kShipReach = 3.2f;  // world units around the body that the model fills
    void DrawCanvas(engine::Canvas& canvas, const engine::Camera& camera, glm::vec2 size) override;

private:
    std::optional<glm::vec2> Anchor(const engine::Camera& camera, glm::vec2 size) const;
    float TextScale(glm::vec2 size) const;

    PlayerView* player_ = nullptr;
    glm::vec4 textColor_{1.0f};
};

}  // namespace Velkor
