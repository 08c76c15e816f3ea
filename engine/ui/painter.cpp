/*
 * Turns drawing calls into canvas quads. Boxes, glows, pictures and text all end in Quad, which
 * multiplies in the group alpha, drops what would not show and attaches the clip; free-form shapes
 * go straight to the canvas. Rounded looks come from the shape atlas as small pictures that
 * NineSlice stretches. The public alpha and clip are read at each call, so they must be set before
 * drawing.
 */
#include "engine/ui/painter.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

bool Painter::Visible(const Rect& r, float a) const { return a > 0.002f && !r.Empty() && r.Overlaps(clip); }

void Painter::Quad(const Rect& r, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color, TextureHandle texture) {
    color.a *= alpha;
    if (!Visible(r, color.a)) return;
    Canvas::Quad q{r.min, r.max, uvMin, uvMax, color, texture, 0.0f};
    q.clip = ClipVector();
    canvas_.Add(q);
}

void Painter::Solid(const Rect& r, glm::vec4 color) {
    const glm::vec2 uv = shapes_.WhiteUv();
    Quad(r, uv, uv, color, shapes_.texture());
}

void Painter::NineSlice(const Rect& r, const ShapeAtlas::Entry& e, glm::vec4 color) {
    // Tests with the group alpha but passes the colour on without it, because Quad multiplies it
    // in and twice would be too faint.
    if (!Visible(r, color.a * alpha)) return;
    // Corners shrink when the rectangle is too small for them: a corner of 20 on a width of 30
    // becomes 15, and the empty middle column is skipped.
    const float c = std::min({static_cast<float>(e.corner), 0.5f * r.size().x, 0.5f * r.size().y});
    const float xs[4] = {r.min.x, r.min.x + c, r.max.x - c, r.max.x};
    const float ys[4] = {r.min.y, r.min.y + c, r.max.y - c, r.max.y};
    const float k = static_cast<float>(e.corner);
    // The middle row and column sample the one texel between the corners.
    const float ts[4] = {0.0f, k, k + 1.0f, 2.0f * k + 1.0f};
    // For a corner of 8 the picture splits at 0, 8, 9 and 17, and the middle samples 8.5 at both
    // ends, so stretching does not blend in a neighbouring texel.
    const float mid = k + 0.5f;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const Rect part{{xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}};
            // A ring's or a glow's middle would blend nothing over a whole panel.
            if (part.Empty() || (row == 1 && col == 1 && e.hollow)) continue;
            const glm::vec2 t0(col == 1 ? mid : ts[col], row == 1 ? mid : ts[row]);
            const glm::vec2 t1(col == 1 ? mid : ts[col + 1], row == 1 ? mid : ts[row + 1]);
            const glm::vec2 base(static_cast<float>(e.x), static_cast<float>(e.y));
            Quad(part, shapes_.Uv(base + t0), shapes_.Uv(base + t1), color, shapes_.texture());
        }
}

void Painter::RoundedRect(const Rect& r, float radius, float border, glm::vec4 fill, glm::vec4 borderColor) {
    const float limit = 0.5f * std::min(r.size().x, r.size().y);
    const int rad = static_cast<int>(std::floor(std::min(radius, limit)));
    // A positive border keeps at least one pixel, so 0.3 does not round away.
    const int b = border > 0.0f ? std::max(1, static_cast<int>(std::lround(border))) : 0;
    if (rad < 1) {
        const float bw = static_cast<float>(b);
        Solid({r.min + bw, r.max - bw}, fill);
        if (b > 0) {
            // The top and bottom strips run the full width and the side strips fit between them,
            // so a translucent border does not blend twice at the corners.
            Solid({r.min, {r.max.x, r.min.y + bw}}, borderColor);
            Solid({{r.min.x, r.max.y - bw}, r.max}, borderColor);
            Solid({{r.min.x, r.min.y + bw}, {r.min.x + bw, r.max.y - bw}}, borderColor);
            Solid({{r.max.x - bw, r.min.y + bw}, {r.max.x, r.max.y - bw}}, borderColor);
        }
        return;
    }
    if (fill.a > 0.0f) NineSlice(r, shapes_.Get(ShapeAtlas::Kind::Fill, rad, b), fill);
    if (b > 0 && borderColor.a > 0.0f) NineSlice(r, shapes_.Get(ShapeAtlas::Kind::Ring, rad, b), borderColor);
}

void Painter::Glow(const Rect& r, float radius, float spread, glm::vec4 color) {
    const int rad = std::max(1, static_cast<int>(std::floor(std::min(radius, 0.5f * std::min(r.size().x, r.size().y)))));
    const int s = std::max(1, static_cast<int>(std::lround(spread)));
    // The rectangle grows by the spread because the picture's corner is radius plus spread, which
    // puts the halo's inner edge back on r.
    NineSlice(r.Expanded(static_cast<float>(s)), shapes_.Get(ShapeAtlas::Kind::Glow, rad, s), color);
}

void Painter::Picture(const Rect& r, TextureHandle texture, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color) {
    Quad(r, uvMin, uvMax, color, texture);
}

void Painter::Shapes(const std::vector<Canvas::Shape>& shapes, TextureHandle texture, glm::vec4 color) {
    color.a *= alpha;
    if (color.a <= 0.002f) return;
    for (const auto& s : shapes) canvas_.AddShape(s, color, texture, ClipVector());
}

void Painter::Text(const TextBlock& block, TextureHandle texture) {
    // The margin keeps blocks whose glyphs reach past the bounds; Quad tests each glyph again.
    if (!Visible(block.bounds.Expanded(64.0f), alpha)) return;
    for (const auto& g : block.glyphs) Quad({g.min, g.max}, g.uvMin, g.uvMax, g.color, texture);
}

void Painter::Label(const Rect& box, std::string_view utf8, float pixelSize, bool bold, const TextStyle& style) {
    const UiFonts::Face face = fonts_.Get(bold, static_cast<int>(std::lround(pixelSize)));
    if (!face.atlas) return;
    Text(LayOutText(*face.atlas, utf8, box, style), face.texture);
}

const ShapeAtlas::Entry& Painter::RoundedEntry(const Rect& r, float radius, glm::vec2& uvMin, glm::vec2& uvMax) {
    const float limit = 0.5f * std::min(r.size().x, r.size().y);
    const int rad = std::max(1, static_cast<int>(std::floor(std::min(radius, limit))));
    // Width 0 asks for the fill with no border inset.
    const ShapeAtlas::Entry& e = shapes_.Get(ShapeAtlas::Kind::Fill, rad, 0);
    uvMin = shapes_.Uv({static_cast<float>(e.x), static_cast<float>(e.y)});
    uvMax = shapes_.Uv({static_cast<float>(e.x + e.side), static_cast<float>(e.y + e.side)});
    return e;
}

}  // namespace engine::ui
