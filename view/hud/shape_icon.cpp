#include "view/hud/shape_icon.h"

#include "engine/render/mesh.h"
#include "engine/ui/painter.h"
#include "view/look/palette.h"
#include "view/look/ship_models.h"

#include <algorithm>
#include <cmath>

namespace Velkor {
namespace {

// The outline scaled so its larger half-extent is `size`, centred on the origin.
std::vector<glm::vec2> Fitted(std::vector<glm::vec2> points, float size) {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (glm::vec2 p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const glm::vec2 mid = 0.5f * (lo + hi);
    const float half = std::max(0.5f * std::max(hi.x - lo.x, hi.y - lo.y), 1e-4f);
    for (glm::vec2& p : points) p = (p - mid) * (size / half);
    return points;
}

}  // namespace

void ShapeIcon::Draw(engine::ui::Painter& painter) const {
    const engine::ui::Rect r = computedRect();
    const glm::vec2 centre = r.center();
    const float half = 0.5f * std::min(r.size().x, r.size().y);
    const float a = glm::radians(rotation);
    const float c = std::cos(a), s = std::sin(a);
    // y up in the outline, y down on screen; clockwise on screen is the usual rotation.
    auto place = [&](glm::vec2 p) { return centre + half * glm::vec2(c * p.x + s * p.y, s * p.x - c * p.y); };
    const glm::vec2 white = painter.shapes().WhiteUv();
    for (const Layer& layer : layers) {
        std::vector<glm::vec2> outline = layer.outline;
        if (engine::SignedArea2(outline) < 0.0f) std::reverse(outline.begin(), outline.end());
        const auto indices = engine::TriangulatePolygon(outline);
        std::vector<engine::Canvas::Shape> shapes;
        shapes.reserve(indices.size() / 3);
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const glm::vec2 p0 = place(outline[indices[i]]), p1 = place(outline[indices[i + 1]]), p2 = place(outline[indices[i + 2]]);
            shapes.push_back({{p0, p1, p2, p2}, {white, white, white, white}});
        }
        painter.Shapes(shapes, painter.shapes().texture(), layer.color);
    }
}

std::vector<ShapeIcon::Layer> ShipIconLayers(CharacterId character, glm::vec4 trim) {
    // The outline's +z is the nose, which is up in the icon's y-up frame.
    const auto hull = Fitted(ShipOutline(character), 0.86f);
    return {{Fitted(hull, 1.0f), trim}, {hull, Palette::CharacterColor(character)}};
}

std::vector<ShapeIcon::Layer> BoltIconLayers() {
    return {{{{0.25f, 1.0f}, {-0.55f, -0.1f}, {-0.05f, -0.1f}, {-0.25f, -1.0f}, {0.55f, 0.15f}, {0.05f, 0.15f}}, Palette::Bolt}};
}

}  // namespace Velkor
