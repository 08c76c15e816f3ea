/*
 * Turns a decaying trauma value into position and rotation offsets each Update, for others to
 * read.
 */
#include "view/camera/camera_shaker.h"

#include "engine/time/time.h"

#include <glm/gtc/noise.hpp>

#include <cmath>

namespace Velkor {

void CameraShaker::Update() { Step(float(engine::time().time), engine::time().deltaTime); }

void CameraShaker::Step(float t, float deltaTime) {
    const float shake = std::pow(_trauma, TraumaExponent);
    if (shake > 0.0f) {
        // Perlin noise in [0, 1] along time, one row per axis.
        auto noise = [t](int i) { return 0.5f + 0.5f * glm::perlin(glm::vec2(float(i) + 0.5f, t * 25.0f)); };
        auto wave = [&](int i) { return 2.0f * noise(i) - 1.0f; };
        _lastPosition = MaximumTranslationShake * glm::vec3(wave(0), wave(1), wave(2)) * shake;
        _lastRotation = MaximumAngularShake * glm::vec3(wave(3), wave(4), wave(5)) * shake;
        // Lowered after use, so a frame shows the trauma it began with; full trauma lasts about a
        // second.
        _trauma = std::max(0.0f, _trauma - deltaTime);
    } else {
        // Zeroed so that the last offset does not stay on once trauma runs out.
        _lastPosition = _lastRotation = glm::vec3(0.0f);
    }
}

}  // namespace Velkor
