/*
 * Passes the static game-facing calls on to the physics world of the calling thread's current
 * application, so the same call can reach different worlds depending on which application is
 * current.
 */
#include "engine/physics/physics.h"

#include "engine/base/current_app.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine {

// Looked up when called, so it follows the hierarchy as it is now, not as it was when the ray hit.
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

PhysicsWorld& Physics::world() { return CurrentPhysics(); }

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, int layerMask,
                      RaycastHit* hit, bool hitTriggers) {
    return world().Raycast(origin, direction, maxDistance, layerMask, hit, hitTriggers);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { world().IgnoreLayerCollision(a, b, ignore); }

bool Physics::GetIgnoreLayerCollision(int a, int b) { return world().GetIgnoreLayerCollision(a, b); }

void Physics::SyncTransforms() { world().SyncTransforms(); }

}  // namespace engine
