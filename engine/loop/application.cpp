#include "engine/loop/application.h"

#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cassert>

namespace engine {
namespace {
Application* g_current = nullptr;
}

Time& time() { return Application::Current().time(); }

Application::Application()
    : scheduler_(std::make_unique<Scheduler>()),
      world_(std::make_unique<World>()),
      scenes_(std::make_unique<SceneManager>(*world_)),
      previous_(g_current) {
    g_current = this;
}

Application::~Application() {
    world_->DestroyAll();
    scheduler_->Shutdown();
    scenes_.reset();
    world_.reset();
    physics_.reset();
    scheduler_.reset();
    g_current = previous_;
}

Application& Application::Current() {
    assert(g_current && "no Application is running");
    return *g_current;
}

bool Application::HasCurrent() { return g_current != nullptr; }

PhysicsWorld& Application::physics() {
    if (!physics_) physics_ = std::make_unique<PhysicsWorld>(*this);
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
        batch.swap(posted_);
    }
    for (auto& cb : batch) cb();
}

void Application::Tick(float unscaledDeltaTime) {
    Time& t = time_;
    t.unscaledDeltaTime = std::clamp(unscaledDeltaTime, 0.0f, t.maximumDeltaTime);
    const float scaled = t.unscaledDeltaTime * t.timeScale;
    t.frameCount++;
    t.realtimeSinceStartup += t.unscaledDeltaTime;
    t.time += scaled;

    DrainPosted();
    world_->RunPendingStarts();

    // Physics steps owed by the scaled time.
    fixedAccumulator_ += scaled;
    while (fixedAccumulator_ + 1e-7 >= t.fixedDeltaTime) {
        fixedAccumulator_ -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        t.deltaTime = t.fixedDeltaTime;
        world_->FixedUpdateAll();
        if (physicsStep_) physicsStep_(t.fixedDeltaTime);
        t.inFixedStep = false;
        world_->RunPendingStarts();
    }
    t.deltaTime = scaled;

    world_->UpdateAll();
    scheduler_->RunDue(t);
    world_->RunPendingStarts();
    world_->LateUpdateAll();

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
    return done();
}

}  // namespace engine
