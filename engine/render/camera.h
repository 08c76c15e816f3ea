#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// A camera in the game's world: y up, looking along its own +z with +x to its right (the world is
// left-handed, as the arena's clockwise headings are). The matrices it gives map that world to
// OpenGL's right-handed clip space, so the renderer draws it unmirrored.
struct Camera {
    enum class Projection {
        Perspective,
        Orthographic
    };

    Projection projection = Projection::Perspective;
    float fieldOfView = 60.0f;      // vertical, degrees
    float orthographicSize = 5.0f;  // half the view's height, world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float aspect = 16.0f / 9.0f;  // width over height
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    glm::vec3 forward() const { return rotation * glm::vec3(0, 0, 1); }
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

    // (x, y) from (0, 0) bottom-left to (1, 1) top-right, z the distance along the view; z <= 0
    // is behind the camera.
    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;

    // Looks from `eye` at `target`, keeping `up` up.
    void LookAt(glm::vec3 eye, glm::vec3 target, glm::vec3 up = glm::vec3(0, 1, 0));
};

}  // namespace engine
