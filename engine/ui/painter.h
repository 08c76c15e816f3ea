#pragma once

#include "engine/render/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/shape_atlas.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_fonts.h"

#include <vector>

namespace engine::ui {

// What widgets draw with: everything in pixels, multiplied by the group's alpha and cut by the
// clip of the scroll views around it. Quads that would not show are left out.
class Painter {
public:
    Painter(Canvas& canvas, ShapeAtlas& shapes, UiFonts& fonts) : canvas_(canvas), shapes_(shapes), fonts_(fonts) {}

    float alpha = 1.0f;
    Rect clip{{-1e9f, -1e9f}, {1e9f, 1e9f}};

    void Solid(const Rect& r, glm::vec4 color);
    // A rounded rectangle: `fill` inside a `border` of `borderColor`; radius and border in pixels
    // (a radius past half the shorter side makes a pill or a circle).
    void RoundedRect(const Rect& r, float radius, float border, glm::vec4 fill, glm::vec4 borderColor);
    // A soft halo `spread` pixels wide around `r`.
    void Glow(const Rect& r, float radius, float spread, glm::vec4 color);
    void Picture(const Rect& r, TextureHandle texture, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color);
    void Shapes(const std::vector<Canvas::Shape>& shapes, TextureHandle texture, glm::vec4 color);
    void Text(const TextBlock& block, TextureHandle texture);
    // One line or a wrapped block, laid out on the spot (for controls that draw their own labels).
    void Label(const Rect& box, std::string_view utf8, float pixelSize, bool bold, const TextStyle& style);

    // The texture coordinates of the rounded shape a radius gives, for pictures drawn unsliced.
    const ShapeAtlas::Entry& RoundedEntry(const Rect& r, float radius, glm::vec2& uvMin, glm::vec2& uvMax);

    ShapeAtlas& shapes() { return shapes_; }
    UiFonts& fonts() { return fonts_; }
    Canvas& canvas() { return canvas_; }

private:
    bool Visible(const Rect& r, float a) const;
    void Quad(const Rect& r, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color, TextureHandle texture);
    void NineSlice(const Rect& r, const ShapeAtlas::Entry& e, glm::vec4 color);
    glm::vec4 ClipVector() const { return {clip.min, clip.max}; }

    Canvas& canvas_;
    ShapeAtlas& shapes_;
    UiFonts& fonts_;
};

}  // namespace engine::ui
