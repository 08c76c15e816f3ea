#pragma once

#include <glm/glm.hpp>

#include <limits>

namespace engine {

class Collider;
class PhysicsWorld;
class Rigidbody;

// The nearest thing a ray met, in world space.
struct RaycastHit {
    glm::vec3 point{0.0f};   // on the collider's surface; y is the ray origin's
    glm::vec3 normal{0.0f};  // unit, on the arena plane, pointing back out of the surface
    float distance = 0.0f;   // world units from the origin
    Collider* collider = nullptr;

    Rigidbody* rigidbody() const;
};

// Game-facing entry points to the running application's physics world.
class Physics {
public:
    static constexpr int kAllLayers = -1;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Casts along the arena plane (direction's y is ignored) and reports the nearest collider on a
    // layer in `layerMask`. Triggers are skipped unless `hitTriggers`; a ray that starts inside a
    // collider does not hit that collider.
    static bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance = kInfinity,
                        int layerMask = kAllLayers, RaycastHit* hit = nullptr, bool hitTriggers = false);

    // Whether objects on layers a and b (0-31) touch: collide, or fire triggers. All pairs touch at
    // first. Takes effect from the next step, for contacts already touching too.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    static void SyncTransforms();

    static PhysicsWorld& world();
};

}  // namespace engine
