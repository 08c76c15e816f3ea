#include "engine/ui/image.h"

#include "engine/ui/painter.h"
#include "engine/ui/radial_fill.h"

#include <algorithm>

namespace engine::ui {

void Image::Draw(Painter& painter) const {
    const Rect r = computedRect();
    const float s = pixelScale().x;
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fill == Fill::Radial) {
        glm::vec2 u0 = uvMin, u1 = uvMax;
        TextureHandle t = texture;
        if (!t.valid()) {
            if (cornerRadius > 0.0f) painter.RoundedEntry(r, cornerRadius * s, u0, u1);
            else u0 = u1 = painter.shapes().WhiteUv();
            t = painter.shapes().texture();
        }
        painter.Shapes(RadialFill(r, u0, u1, amount, !counterClockwise), t, color);
        return;
    }
    // A linear fill draws the whole picture clipped to the filled share, so rounded ends stay round
    // at the start and the bar is cut straight where it ends.
    const Rect saved = painter.clip;
    if (fill != Fill::None) {
        Rect part = r;
        if (fill == Fill::Horizontal) {
            const float w = r.size().x * amount;
            if (fillFromEnd) part.min.x = r.max.x - w;
            else part.max.x = r.min.x + w;
        } else {
            const float h = r.size().y * amount;
            if (fillFromEnd) part.max.y = r.min.y + h;
            else part.min.y = r.max.y - h;
        }
        painter.clip = painter.clip.Intersect(part);
    }
    if (texture.valid()) painter.Picture(r, texture, uvMin, uvMax, color);
    else painter.RoundedRect(r, cornerRadius * s, borderWidth * s, color, borderColor);
    painter.clip = saved;
}

}  // namespace engine::ui
