#pragma once

#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/task/scheduler.h"
#include "engine/time/time.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class PhysicsWorld;

// The running game: its clock, scene objects, scenes, waits, and the one main loop over them.
// One frame: the physics steps the scaled time owes (FixedUpdate, then the physics step and its
// contact callbacks), Update, due waits and resumed tasks, LateUpdate, then deferred destruction and
// any scene load asked for. The same loop runs with a window or headless.
class Application {
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application& Current();
    static bool HasCurrent();

    Time& time() { return time_; }
    World& world() { return *world_; }
    SceneManager& scenes() { return *scenes_; }
    Scheduler& scheduler() { return *scheduler_; }
    // Made on first use, so programs without physics never build a Box2D world.
    PhysicsWorld& physics();

    // The physics world installs its step here; it runs once per fixed step after FixedUpdate.
    void SetPhysicsStep(std::function<void(float)> step) { physicsStep_ = std::move(step); }

    // Runs one frame that lasted `unscaledDeltaTime` real seconds.
    void Tick(float unscaledDeltaTime);
    // Headless: runs frames of a fixed length as fast as the CPU allows.
    void RunFrames(int frames, float frameTime);
    // Runs fixed-length frames until `done` holds (checked after each frame) or maxFrames pass.
    bool RunUntil(const std::function<bool()>& done, float frameTime, int maxFrames);

    // Thread-safe: the only way work from other threads reaches the game.
    void Post(std::function<void()> callback);

    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    void DrainPosted();

    Time time_;
    // Declared so that at shutdown the scene objects go first, then the waits that outlived them.
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<World> world_;
    std::unique_ptr<SceneManager> scenes_;
    std::function<void(float)> physicsStep_;
    std::unique_ptr<PhysicsWorld> physics_;  // outlives the scene objects, whose bodies it holds
    double fixedAccumulator_ = 0.0;
    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
    bool quitRequested_ = false;
    Application* previous_ = nullptr;
};

}  // namespace engine
