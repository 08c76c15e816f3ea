#pragma once

#include "engine/render/canvas.h"
#include "engine/ui/style.h"
#include "engine/ui/widget.h"

namespace engine::ui {

// A coloured or textured rectangle: panels, icons, bars and gauges. With a corner radius it is a
// rounded rectangle the interface draws itself, 9-sliced so the corners keep their size, with an
// optional border; a fill shows only part of it (a bar or a cool-down sweep).
class Image : public Widget {
public:
    enum class Fill : std::uint8_t {
        None,
        Horizontal,  // from the left (from the right with fillFromEnd)
        Vertical,    // from the bottom (from the top with fillFromEnd)
        Radial,      // a full turn from straight up, clockwise unless counterClockwise
    };

    explicit Image(std::string name = {}) : Widget(std::move(name)) { raycastTarget = true; }

    glm::vec4 color{1.0f};
    TextureHandle texture;  // none: plain colour
    glm::vec2 uvMin{0.0f}, uvMax{1.0f};
    float cornerRadius = 0.0f;  // reference pixels; past half the shorter side: a pill or circle
    float borderWidth = 0.0f;
    glm::vec4 borderColor{0.0f};
    Fill fill = Fill::None;
    float fillAmount = 1.0f;
    bool fillFromEnd = false;
    bool counterClockwise = false;

    // The panel look: dark, rounded, a thin border.
    Image& AsPanel() {
        color = style::kPanel;
        cornerRadius = style::kPanelRadius;
        borderWidth = style::kPanelBorderWidth;
        borderColor = style::kPanelBorder;
        return *this;
    }

    void Draw(Painter& painter) const override;
    float FocusRadius() const override { return cornerRadius; }
};

}  // namespace engine::ui
