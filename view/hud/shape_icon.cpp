/*
 * Builds the layered outlines of the ship and bolt icons and paints them as filled triangles. The
 * icon functions return outlines within [-1, 1], listed from back to front; Draw scales them to
 * the widget's rectangle, turns them and triangulates them anew on each call. The order of the
 * layers is the order of painting, so the rim has to come before the hull.
 */
#include "view/hud/shape_icon.h"

#include "engine/render/mesh.h"
#include "engine/ui/painter.h"
#include "view/look/palette.h"
#include "view/look/ship_models.h"

#include <algorithm>
#include <cmath>

namespace Velkor {
namespace {

// Places points of one outline so that it fits [-size, size] about the origin.
struct Fit {
    glm::vec2 mid{0.0f};
    float scale = 1.0f;

    // Half the longer side maps to size: an outline 4 wide and 2 tall with size 1 gets scale 0.5
    // and spans 2 by 1. The floor of 1e-4 keeps the division finite for a single point or an empty
    // outline.
    Fit(const std::vector<glm::vec2>& outline, float size) {
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (glm::vec2 p : outline) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        mid = 0.5f * (lo + hi);
        scale = size / std::max(0.5f * std::max(hi.x - lo.x, hi.y - lo.y), 1e-4f);
    }
    std::vector<glm::vec2> operator()(std::vector<glm::vec2> points) const {
        for (glm::vec2& p : points) p = (p - mid) * scale;
        return points;
    }
};

// Corners run counter-clockwise in the y-up frame, as Layer asks.
std::vector<glm::vec2> Box(glm::vec2 centre, glm::vec2 half) {
    return {centre + glm::vec2(-half.x, -half.y), centre + glm::vec2(half.x, -half.y), centre + half, centre + glm::vec2(-half.x, half.y)};
}

std::vector<glm::vec2> Disc(glm::vec2 centre, float radius) {
    std::vector<glm::vec2> points;
    for (int i = 0; i < 12; ++i) {
        const float a = glm::radians(30.0f * float(i));
        points.push_back(centre + radius * glm::vec2(std::cos(a), std::sin(a)));
    }
    return points;
}

}  // namespace

void ShapeIcon::Draw(engine::ui::Painter& painter) const {
    const engine::ui::Rect r = computedRect();
    const glm::vec2 centre = r.center();
    // The shorter side sets the scale, so the icon keeps its proportions in an oblong rectangle.
    const float half = 0.5f * std::min(r.size().x, r.size().y);
    const float a = glm::radians(rotation);
    // At 90 degrees c is 0 and s is 1, so the tip (0, 1) goes to the right of the centre.
    const float c = std::cos(a), s = std::sin(a);
    // y up in the outline, y down on screen; clockwise on screen is the usual rotation.
    auto place = [&](glm::vec2 p) { return centre + half * glm::vec2(c * p.x + s * p.y, s * p.x - c * p.y); };
    const glm::vec2 white = painter.shapes().WhiteUv();
    for (const Layer& layer : layers) {
        std::vector<glm::vec2> outline = layer.outline;
        // A negative area means clockwise; reversing gives the triangulation one winding whatever
        // the layer holds.
        if (engine::SignedArea2(outline) < 0.0f) std::reverse(outline.begin(), outline.end());
        const auto indices = engine::TriangulatePolygon(outline);
        std::vector<engine::Canvas::Shape> shapes;
        shapes.reserve(indices.size() / 3);
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const glm::vec2 p0 = place(outline[indices[i]]), p1 = place(outline[indices[i + 1]]), p2 = place(outline[indices[i + 2]]);
            // A shape has four corners, so a triangle repeats its last one. The white texel leaves
            // the layer's colour as it is.
            shapes.push_back({{p0, p1, p2, p2}, {white, white, white, white}});
        }
        painter.Shapes(shapes, painter.shapes().texture(), layer.color);
    }
}

std::vector<ShapeIcon::Layer> ShipIconLayers(CharacterId character, glm::vec4 trim) {
    // The outline's +z is the nose, which is up in the icon's y-up frame. The accent parts stand
    // where the ship model has them, so the icon reads as the same ship.
    const auto outline = ShipOutline(character);
    std::vector<std::vector<glm::vec2>> accents;
    switch (character) {
        case CharacterId::Bomber:
            for (float x : {-2.3f, 2.3f}) accents.push_back(Disc({x, -0.2f}, 0.75f));
            break;
        case CharacterId::Jumper:
            for (float x : {-0.9f, 0.9f}) accents.push_back(Box({x, -1.6f}, {0.55f, 0.7f}));
            break;
        case CharacterId::Cruiser:
            for (float x : {-0.9f, 0.9f}) accents.push_back(Box({x, -2.1f}, {0.15f, 0.6f}));
            break;
        case CharacterId::Defender: accents.push_back(Box({0.0f, 1.9f}, {1.8f, 0.25f})); break;
        case CharacterId::Fighter: accents.push_back(Box({0.0f, 2.4f}, {0.13f, 0.8f})); break;
        default: break;
    }
    std::vector<glm::vec2> all = outline;
    for (const auto& a : accents) all.insert(all.end(), a.begin(), a.end());
    // One fit for hull and accents together keeps them in place against each other. Where the hull
    // alone sets the extent, the rim reaches 0.86 * 1.14 = 0.98 and stays inside the icon.
    const Fit fit(all, 0.86f);
    // The rim: the hull a little larger about its own middle.
    const Fit hullFit(outline, 1.0f);
    std::vector<glm::vec2> rim = outline;
    for (glm::vec2& p : rim) p = hullFit.mid + (p - hullFit.mid) * 1.14f;
    std::vector<ShapeIcon::Layer> layers{{fit(rim), trim}, {fit(outline), Palette::CharacterColor(character)}};
    // The accents are moved out here, so they must already have been copied into all.
    for (auto& a : accents) layers.push_back({fit(std::move(a)), trim});
    return layers;
}

// These points are already in range and counter-clockwise, so they need no Fit.
std::vector<ShapeIcon::Layer> BoltIconLayers() {
    return {{{{0.25f, 1.0f}, {-0.55f, -0.1f}, {-0.05f, -0.1f}, {-0.25f, -1.0f}, {0.55f, 0.15f}, {0.05f, 0.15f}}, Palette::Bolt}};
}

}  // namespace Velkor
