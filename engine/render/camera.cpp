#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace engine {

glm::mat4 Camera::ViewMatrix() const {
    // Inverse of the camera's pose, then a flip of z: the left-handed world's "ahead" (+z) becomes
    // OpenGL's -z, which also mirrors winding (the renderer's front faces are clockwise).
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const {
    if (projection == Projection::Orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspect;
        return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix() * view;
    const float depth = -view.z;
    if (std::abs(clip.w) < 1e-12f) return {0.5f, 0.5f, depth};
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, depth};
}

void Camera::LookAt(glm::vec3 eye, glm::vec3 target, glm::vec3 up) {
    position = eye;
    const glm::vec3 f = glm::normalize(target - eye);
    glm::vec3 r = glm::cross(up, f);  // right of `f` in this left-handed world
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    rotation = glm::quat_cast(glm::mat3(r, u, f));
}

}  // namespace engine
