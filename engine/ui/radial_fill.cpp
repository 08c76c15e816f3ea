#include "engine/ui/radial_fill.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

std::vector<Canvas::Shape> RadialFill(const Rect& rect, glm::vec2 uvMin, glm::vec2 uvMax, float amount, bool clockwise) {
    std::vector<Canvas::Shape> out;
    amount = std::clamp(amount, 0.0f, 1.0f);
    const glm::vec2 c = rect.center(), half = 0.5f * rect.size();
    if (amount <= 0.0f || half.x <= 0.0f || half.y <= 0.0f) return out;
    const float side = clockwise ? 1.0f : -1.0f;
    // The boundary point at sweep angle `a` (0 up, growing the way the sweep turns; y is down).
    auto at = [&](float a) {
        const glm::vec2 d(side * std::sin(a), -std::cos(a));
        const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
        const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
        return c + d * std::min(tx, ty);
    };
    const float pi = 3.14159265358979f;
    const float corner = std::atan2(half.x, half.y);  // sweep angle of the first corner
    const float end = amount * 2.0f * pi;
    std::vector<float> angles{0.0f};
    for (float a : {corner, pi - corner, pi + corner, 2.0f * pi - corner})
        if (a < end) angles.push_back(a);
    angles.push_back(end);
    auto uv = [&](glm::vec2 p) { return uvMin + (p - rect.min) / rect.size() * (uvMax - uvMin); };
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        const glm::vec2 a = at(angles[i]), b = at(angles[i + 1]);
        if (glm::length(b - a) < 1e-4f) continue;
        // Kept clockwise on screen whichever way the sweep turns.
        const glm::vec2 p1 = clockwise ? a : b, p2 = clockwise ? b : a;
        Canvas::Shape s{{c, p1, p2, p2}, {uv(c), uv(p1), uv(p2), uv(p2)}};
        out.push_back(s);
    }
    return out;
}

}  // namespace engine::ui
