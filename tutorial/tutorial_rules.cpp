/*
 * Plain calculations for the tutorial: whether a shot is aimed at a point, which quality level
 * suits a frame rate, and where a dashed guide line runs and how bright it is. They keep no state.
 */
#include "tutorial/tutorial_rules.h"

#include <cmath>

namespace Velkor {

bool AimedAt(glm::vec3 from, glm::vec3 to, glm::vec2 direction) {
    const glm::vec2 line(to.x - from.x, to.z - from.z);
    if (glm::length(line) <= 0.0f || glm::length(direction) <= 0.0f) return false;
    // Rounding can take the cosine just past 1, where acos gives NaN and a perfect aim would fail.
    const float cosine = glm::clamp(glm::dot(glm::normalize(line), glm::normalize(direction)), -1.0f, 1.0f);
    return glm::degrees(std::acos(cosine)) < kTutorialAimToleranceDegrees;
}

int GraphicLevelForFrameRate(double framesPerSecond) {
    if (framesPerSecond < 20.0) return 0;
    if (framesPerSecond > 55.0) return 2;
    return 1;
}

std::vector<glm::vec3> GuideLinePoints(glm::vec3 source, glm::vec3 target) {
    const glm::vec3 d = target - source;
    // Rounded down: 12 units give n = 2, so three points 6 apart.
    const int n = static_cast<int>(glm::length(d) / 5.0f);
    if (n == 0) return {source, target};
    std::vector<glm::vec3> points;
    points.reserve(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) points.push_back(source + d * (static_cast<float>(i) / static_cast<float>(n)));
    return points;
}

float GuideDashBrightness(float distance, float offset) {
    const float u = distance / kGuideDashPeriod + offset;
    // A gap is dim rather than gone, so the line still reads as one path.
    return u - std::floor(u) < 0.5f ? 1.0f : 0.15f;
}

}  // namespace Velkor
