#pragma once

#include "engine/render/mesh.h"
#include "engine/render/render_device.h"

#include <glm/glm.hpp>

namespace engine {

// An axis-aligned box; the inverted default holds nothing until a point is added.
struct Box3 {
    glm::vec3 min{1e30f};
    glm::vec3 max{-1e30f};

    bool empty() const { return min.x > max.x; }
    void Add(glm::vec3 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};

// A point light adds nothing past its range, so a draw whose box no light reaches can leave out
// the per-light work of every one of its fragments.
Box3 BoundsOf(const MeshData& mesh);
// The world box around `local` placed by `model`.
Box3 Transformed(const Box3& local, const glm::mat4& model);
bool Reaches(const PointLight& light, const Box3& box);

// What a light can brighten of a box: their overlap (empty when they miss).
Box3 LitPart(const PointLight& light, const Box3& box);

// Pixels of a target, x and y from its bottom-left as the driver counts them.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
};

// The pixels `box` can cover seen through `viewProjection` on a `width` x `height` target, a pixel
// wider on every side; the whole target when part of the box is at or behind the eye.
PixelRect ScreenBounds(const Box3& box, const glm::mat4& viewProjection, int width, int height);
// The smallest rectangle holding both.
PixelRect Union(const PixelRect& a, const PixelRect& b);

}  // namespace engine
