#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace Velkor {

// A shot counts as aimed at the practice ship below this many degrees off the line to it.
inline constexpr float kTutorialAimToleranceDegrees = 10.0f;

// Whether `direction` (arena x, z) points from `from` to `to` within the aim tolerance, on the
// arena plane. No direction aims nowhere.
bool AimedAt(glm::vec3 from, glm::vec3 to, glm::vec2 direction);

// The quality level for an average frame rate: 0 below 20 frames a second, 2 above 55, else 1.
int GraphicLevelForFrameRate(double framesPerSecond);

// The guide line's points from `source` to `target`: one every 5 units or so, so that its dashes do
// not stretch; just the two ends when they are closer than that.
std::vector<glm::vec3> GuideLinePoints(glm::vec3 source, glm::vec3 target);

// The dashes: one dash and one gap every this many units along the line.
inline constexpr float kGuideDashPeriod = 2.0f;
// How bright the line is `distance` units from its source, 0 to 1, with the dashes moved by the
// texture offset `offset` (in periods): as the offset falls, the dashes flow towards the target.
float GuideDashBrightness(float distance, float offset);

}  // namespace Velkor
