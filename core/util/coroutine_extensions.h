#pragma once

#include "engine/object/object.h"
#include "engine/task/task.h"

#include <functional>
#include <memory>

namespace Velkor {

// A delayed callback started by StartCoroutine. Copies share the same callback; an empty handle
// (the default) stops nothing.
class CoroutineHandle {
public:
    CoroutineHandle() = default;
    CoroutineHandle(engine::Task<void> task, std::shared_ptr<bool> stopped)
        : task_(std::move(task)), stopped_(std::move(stopped)) {}

    // The action will not run (if it has not run yet).
    void Stop() {
        if (stopped_) *stopped_ = true;
    }
    // Still waiting: not run, stopped or ended with its owner.
    bool IsRunning() const { return task_.IsValid() && !task_.IsCompleted() && !(stopped_ && *stopped_); }
    const engine::Task<void>& task() const { return task_; }

private:
    engine::Task<void> task_;
    std::shared_ptr<bool> stopped_;
};

// Waits `time` seconds of game time, then calls `action`.
engine::Task<void> WaitAndDo(float time, std::function<void()> action);

// Runs `action` once, `delaySeconds` of game time from now (at once for no delay), as a task owned by
// `owner` (a scene object or component): once the owner is destroyed the action never runs.
// A missing owner logs an error and starts nothing.
CoroutineHandle StartCoroutine(engine::Object* owner, std::function<void()> action, float delaySeconds);
// The same on the real-time clock, for interface timers that slow motion must not stretch.
CoroutineHandle StartCoroutineRealtime(engine::Object* owner, std::function<void()> action, float delaySeconds);

}  // namespace Velkor
