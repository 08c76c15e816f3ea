/*
 * Runs an application's frames and tracks which application is current on each thread. Tick makes
 * its application current through a Scope, advances the clock, runs posted callbacks, takes the
 * fixed steps owed, then does updates, scheduled work, late updates and presentation. Removal of
 * destroyed objects and a pending scene load close the frame. Post may be called from other
 * threads, as the queue has its own mutex.
 */
#include "engine/loop/application.h"

#include "engine/physics/physics_world.h"
#include "engine/util/assert.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace engine {
namespace {
// One per thread, so rooms stepping on different threads each see their own application.
thread_local Application* g_current = nullptr;

// Applications alive in the process, so one that goes does not hand "current" back to one that
// went before it.
std::mutex g_liveMutex;
std::vector<Application*>& Live() {
    static std::vector<Application*> live;
    return live;
}
bool IsLive(Application* app) {
    std::lock_guard lock(g_liveMutex);
    // Compares addresses without dereferencing, so a pointer to an application already destroyed
    // can be asked about.
    return std::find(Live().begin(), Live().end(), app) != Live().end();
}
}  // namespace

namespace detail {
std::size_t NextAppLocalSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}
AppLocalStore* CurrentAppLocals() { return g_current ? &g_current->locals() : nullptr; }
}  // namespace detail

Application::Scope::Scope(Application& app) : previous_(g_current) { g_current = &app; }
Application::Scope::~Scope() { g_current = previous_; }

Time& time() { return Application::Current().time(); }

Application::Application()
    : scheduler_(std::make_unique<Scheduler>()),
      world_(std::make_unique<World>()),
      scenes_(std::make_unique<SceneManager>(*world_)),
      previous_(g_current) {
    g_current = this;
    std::lock_guard lock(g_liveMutex);
    Live().push_back(this);
}

Application::~Application() {
    Application* outer = g_current;
    // Made current for the teardown, so code run by dying objects still reaches this application
    // and its locals. The locals are cleared last for the same reason, and the scene manager goes
    // before the world it refers to.
    g_current = this;
    world_->DestroyAll();
    scheduler_->Shutdown();
    scenes_.reset();
    world_.reset();
    physics_.reset();
    scheduler_.reset();
    locals_.Clear();
    {
        std::lock_guard lock(g_liveMutex);
        std::erase(Live(), this);
    }
    // If B was created while A was current and is destroyed while itself current, A takes over
    // again, provided it is still alive. If some other live application was current, it stays so.
    if (outer == this) outer = previous_;
    g_current = outer && outer != this && IsLive(outer) ? outer : nullptr;
}

Application& Application::Current() {
    VELKOR_ASSERT(g_current, "no Application is running");
    return *g_current;
}

bool Application::HasCurrent() { return g_current != nullptr; }

PhysicsWorld& Application::physics() {
    if (!physics_) {
        physics_ = std::make_unique<PhysicsWorld>();
        SetPhysicsStep([world = physics_.get()](float dt) { world->Step(dt); });
    }
    return *physics_;
}

void Application::Post(std::function<void()> callback) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(callback));
}

void Application::DrainPosted() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(postedMutex_);
        // Swapped out so the callbacks run without the lock held. A callback may call Post itself;
        // what it adds waits for the next drain.
        batch.swap(posted_);
    }
    for (auto& cb : batch) cb();
}

void Application::Tick(float unscaledDeltaTime) {
    Scope scope(*this);
    Time& t = time_;
    // Caps a long stall, which also limits how many fixed steps one frame has to catch up on.
    t.unscaledDeltaTime = std::clamp(unscaledDeltaTime, 0.0f, t.maximumDeltaTime);
    const float scaled = t.unscaledDeltaTime * t.timeScale;
    t.frameCount++;
    t.realtimeSinceStartup += t.unscaledDeltaTime;
    t.time += scaled;

    DrainPosted();
    world_->RunPendingStarts();

    // Physics steps owed by the scaled time.
    fixedAccumulator_ += scaled;
    // With a fixed step of 0.02 and 0.05 owed, two steps run and 0.01 is left, an interpolation
    // factor of 0.5. The small tolerance lets a sum that rounding left just short still count; the
    // remainder can then dip below zero, hence the clamp on the factor.
    while (fixedAccumulator_ + 1e-7 >= t.fixedDeltaTime) {
        fixedAccumulator_ -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        // Code that reads deltaTime during a fixed step gets the step's length; the frame's own
        // value is put back after the loop.
        t.deltaTime = t.fixedDeltaTime;
        world_->FixedUpdateAll();
        if (physicsStep_) physicsStep_(t.fixedDeltaTime);
        t.inFixedStep = false;
        world_->RunPendingStarts();
    }
    t.deltaTime = scaled;
    t.interpolationFactor = static_cast<float>(std::clamp(fixedAccumulator_ / t.fixedDeltaTime, 0.0, 1.0));

    world_->UpdateAll();
    scheduler_->RunDue(t);
    // Starts what the updates and scheduled work created, ahead of the late update.
    world_->RunPendingStarts();
    world_->LateUpdateAll();
    present.Invoke();

    world_->FlushDestroyed();
    scenes_->ProcessPendingLoad();
}

void Application::RunFrames(int frames, float frameTime) {
    for (int i = 0; i < frames && !quitRequested_; ++i) Tick(frameTime);
}

bool Application::RunUntil(const std::function<bool()>& done, float frameTime, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Tick(frameTime);
    }
    // Asked once more, since the last Tick may have met the condition; with maxFrames 0 this is
    // the sole check.
    return done();
}

}  // namespace engine
