/*
 * Resolves the world, scheduler, physics and random source through the calling thread's current
 * application; asking for physics creates its world on first use.
 */
#include "engine/base/current_app.h"

#include "engine/loop/application.h"

namespace engine {

bool HasCurrentApp() { return Application::HasCurrent(); }
World& CurrentWorld() { return Application::Current().world(); }
Scheduler& CurrentScheduler() { return Application::Current().scheduler(); }
PhysicsWorld& CurrentPhysics() { return Application::Current().physics(); }
RandomStream& CurrentAppRandom() { return Application::Current().random(); }

}  // namespace engine
