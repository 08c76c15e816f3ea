#pragma once

namespace engine {

class PhysicsWorld;
class RandomStream;
class Scheduler;
class World;

// The parts of this thread's current application that the engine's lower modules (scene objects,
// tasks, physics, randomness) reach for, without knowing the loop that owns them. The loop
// implements them; each but HasCurrentApp requires an application to be current.
bool HasCurrentApp();
World& CurrentWorld();
Scheduler& CurrentScheduler();
PhysicsWorld& CurrentPhysics();
RandomStream& CurrentAppRandom();

}  // namespace engine
