#pragma once

#include "engine/render/canvas.h"
#include "engine/ui/rect_transform.h"

#include <vector>

namespace engine::ui {

// The part of `rect` a sweep of `amount` of a full turn covers, starting straight up from the
// centre and turning clockwise (counter-clockwise when `clockwise` is false): a fan of
// triangles, each a free-form quad with its last corner repeated, textured as the whole rect
// maps onto uvMin..uvMax. Cool-downs and round gauges.
std::vector<Canvas::Shape> RadialFill(const Rect& rect, glm::vec2 uvMin, glm::vec2 uvMax, float amount, bool clockwise = true);

}  // namespace engine::ui
