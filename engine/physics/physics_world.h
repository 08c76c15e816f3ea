#pragma once

#include "engine/object/object.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class b2World;

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
struct RaycastHit;

// The Box2D world of one Application, and the bridge between it and the scene objects. Game code
// reaches it through the Physics facade; the components register themselves.
//
// A step: push what code changed since the last step (teleports, resizes, layer changes) to Box2D,
// step Box2D, copy the moved bodies' poses back to their transforms, add the triggers that fast
// bodies passed clean through (Box2D does not sweep sensors), then deliver the contact-begin events
// collected during the step to both objects' components.
class PhysicsWorld {
public:
    static constexpr int kLayerCount = 32;
    // Box2D iteration counts; 8/3 is Box2D's own recommendation.
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    // The application that owns it runs Step once per fixed step.
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Step(float dt);
    // Pushes code-made transform, size and layer changes to Box2D now; every step and ray cast does it.
    void SyncTransforms();

    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const { return !LayersCollide(a, b); }
    bool LayersCollide(int a, int b) const;

    bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, int layerMask, RaycastHit* hit,
                 bool hitTriggers);

    b2World& box2d() { return *world_; }
    // Box2D bodies alive, static ones included.
    int bodyCount() const;

    // Bookkeeping, called by the components.
    void Add(Rigidbody* body);
    void Remove(Rigidbody* body);
    void Add(Collider* collider);
    void Remove(Collider* collider);
    const std::vector<Collider*>& colliders() const { return colliders_; }
    // A fixture about to be remade was touching `other`: the contact the remade one makes with it in
    // the next step is not news.
    void KeepTouching(Collider* self, Collider* other);

private:
    struct Callbacks;
    void SweepTriggers(Rigidbody& body);
    bool WasTouching(const Collider* a, const Collider* b) const;
    void Deliver();

    std::unique_ptr<b2World> world_;
    std::unique_ptr<Callbacks> callbacks_;
    std::vector<Rigidbody*> bodies_;                                     // those with a Box2D body
    std::vector<Collider*> colliders_;                                   // those enabled on an active object
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> keptTouching_;  // until the next Box2D step
    // Bit b of collides_[a]: layers a and b touch.
    std::array<std::uint32_t, kLayerCount> collides_;
};

}  // namespace engine
