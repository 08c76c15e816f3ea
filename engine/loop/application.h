#pragma once

#include "engine/loop/app_local.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/task/scheduler.h"
#include "engine/time/time.h"
#include "engine/util/event.h"
#include "engine/util/random.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class PhysicsWorld;

// The running game: its clock, scene objects, scenes, waits, and the one main loop over them.
// One frame: the physics steps the scaled time owes (FixedUpdate, then the physics step and its
// contact callbacks), Update, due waits and resumed tasks, LateUpdate, the present phase, then
// deferred destruction and any scene load asked for. The same loop runs with a window or headless.
//
// Several applications may live in one process (a server runs one per room). Each thread has a
// current one, which single instances, templates and the random source resolve through; an
// application is current while it ticks, and code that reaches into one from outside its frames
// holds a Scope. One application runs on one thread at a time.
class Application {
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application& Current();
    static bool HasCurrent();

    // Makes `app` the current application of this thread until the scope ends.
    class Scope {
    public:
        explicit Scope(Application& app);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Application* previous_;
    };

    Time& time() { return time_; }
    World& world() { return *world_; }
    SceneManager& scenes() { return *scenes_; }
    Scheduler& scheduler() { return *scheduler_; }
    // Made on first use, so programs without physics never build a Box2D world.
    PhysicsWorld& physics();

    // The physics world installs its step here; it runs once per fixed step after FixedUpdate.
    void SetPhysicsStep(std::function<void(float)> step) { physicsStep_ = std::move(step); }

    // The random source game code draws from: the application's own stream unless a match
    // installed its stream for its lifetime (UseRandom with null goes back to the own one).
    RandomStream& random() { return *random_; }
    void UseRandom(std::shared_ptr<RandomStream> stream) { random_ = stream ? std::move(stream) : ownRandom_; }

    // Raised once a frame after LateUpdate, where drawing walks the scene; `time().interpolationFactor`
    // tells how far the frame lies between the last two physics steps.
    Event<> present;

    AppLocalStore& locals() { return locals_; }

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
    AppLocalStore locals_;  // cleared after the scene objects went, which may still look values up
    std::shared_ptr<RandomStream> ownRandom_ = std::make_shared<RandomStream>();
    std::shared_ptr<RandomStream> random_ = ownRandom_;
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
