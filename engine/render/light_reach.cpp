/*
 * Works out which part of the world a point light can touch and which pixels that covers. A mesh's
 * local box is placed in the world, tested against or cut down to the light's range, then
 * projected to a pixel rectangle that can be merged with others. No state is shared, and empty
 * input gives an empty or negative answer at each step.
 */
#include "engine/render/light_reach.h"

#include <algorithm>
#include <cmath>

namespace engine {

Box3 BoundsOf(const MeshData& mesh) {
    Box3 box;
    for (const Vertex& v : mesh.vertices) box.Add(v.position);
    return box;
}

Box3 Transformed(const Box3& local, const glm::mat4& model) {
    if (local.empty()) return local;
    // Each axis of the model stretches the box by its column's reach (Arvo's method).
    const glm::vec3 centre = 0.5f * (local.min + local.max), half = 0.5f * (local.max - local.min);
    const glm::vec3 worldCentre = glm::vec3(model * glm::vec4(centre, 1.0f));
    glm::vec3 worldHalf(0.0f);
    // Absolute values let the columns add up whichever way they point: half sizes of 1 turned 45
    // degrees about y reach 0.707 + 0.707 = 1.414 in x and z.
    for (int column = 0; column < 3; ++column) worldHalf += glm::abs(glm::vec3(model[column])) * half[column];
    return Box3{worldCentre - worldHalf, worldCentre + worldHalf};
}

bool Reaches(const PointLight& light, const Box3& box) {
    if (box.empty()) return false;
    const glm::vec3 nearest = glm::clamp(light.position, box.min, box.max);
    const glm::vec3 d = light.position - nearest;
    // A light inside the box has d = 0; one exactly at its range does not reach.
    return glm::dot(d, d) < light.range * light.range;
}

Box3 LitPart(const PointLight& light, const Box3& box) {
    // The light counts as a cube here, so a box near the cube's corner can overlap although
    // Reaches says no.
    const Box3 overlap{glm::max(box.min, light.position - light.range), glm::min(box.max, light.position + light.range)};
    if (glm::any(glm::greaterThan(overlap.min, overlap.max))) return Box3{};
    return overlap;
}

PixelRect ScreenBounds(const Box3& box, const glm::mat4& viewProjection, int width, int height) {
    const PixelRect whole{0, 0, width, height};
    if (box.empty()) return PixelRect{};
    glm::vec2 low(1e30f), high(-1e30f);
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 p((corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y, (corner & 4) ? box.max.z : box.min.z);
        const glm::vec4 clip = viewProjection * glm::vec4(p, 1.0f);
        if (clip.w <= 1e-4f) return whole;  // its projection wraps round: no bound from the corners
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        low = glm::min(low, ndc);
        high = glm::max(high, ndc);
    }
    const glm::vec2 size{float(width), float(height)};
    // Clamped while still floats: a corner just in front of the eye projects far past any int.
    const glm::vec2 from = glm::clamp(glm::floor((low * 0.5f + 0.5f) * size) - 1.0f, glm::vec2(0.0f), size);
    // On 100 pixels, -0.5 to 0.5 becomes 25 to 75, then 24 to 76. A box far off one side clamps
    // both ends to the same edge, so its rectangle is empty.
    const glm::vec2 to = glm::clamp(glm::ceil((high * 0.5f + 0.5f) * size) + 1.0f, glm::vec2(0.0f), size);
    return PixelRect{int(from.x), int(from.y), int(to.x) - int(from.x), int(to.y) - int(from.y)};
}

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    // An empty rectangle's position must not count, or a default one would stretch the result to
    // 0, 0.
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return PixelRect{x0, y0, std::max(a.x + a.width, b.x + b.width) - x0, std::max(a.y + a.height, b.y + b.height) - y0};
}

}  // namespace engine
