/*
 * Holds the parts of a task's life that don't depend on its result type: finishing it, abandoning
 * it and tracking its owner. A finished coroutine or completion source reaches Complete, which
 * wakes the waiters; a frame destroyed early goes through OnTaskAbandoned, which marks the task
 * cancelled first. The current owner is kept per thread, and each new promise copies it.
 */
#include "engine/task/task.h"

#include "engine/base/current_app.h"
#include "engine/log/log.h"
#include "engine/task/scheduler.h"

namespace engine {
namespace detail {

OwnerContext& CurrentOwner() {
    thread_local OwnerContext context;
    return context;
}

TaskStateBase::~TaskStateBase() {
    if (!error || observed || cancelled) return;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Warning("[Task] an error nobody awaited: {0}", e.what());
    } catch (...) {
        Log::Warning("[Task] an error nobody awaited.");
    }
}

void TaskStateBase::Complete() {
    done = true;
    // Callbacks and resumed coroutines may release the last reference to this state, so the loops
    // below run on locals and touch no members.
    auto next = std::move(continuations);
    continuations.clear();
    auto pending = std::move(callbacks);
    callbacks.clear();
    for (auto& cb : pending) cb();
    for (auto h : next) h.resume();
}

void OnTaskAbandoned(const std::shared_ptr<TaskStateBase>& state) {
    state->cancelled = true;
    state->error = std::make_exception_ptr(TaskCancelled());
    const bool live = HasCurrentApp() && !CurrentScheduler().shuttingDown();
    if (live) {
        // Let whoever awaits it see the cancellation, on the next pass and not inside a destructor.
        CurrentScheduler().Defer([state] { state->Complete(); });
        return;
    }
    // Shutting down: nothing will run again, so the awaiting frames go too.
    state->done = true;
    state->callbacks.clear();
    // Destroying a frame runs its Awaiter's destructor, which erases from state->continuations, so
    // the loop needs its own list.
    auto next = std::move(state->continuations);
    state->continuations.clear();
    for (auto h : next) h.destroy();
}

void TrackFrame(PromiseBase& promise, std::coroutine_handle<> frame) {
    promise.frame = frame;
    if (HasCurrentApp()) CurrentScheduler().TrackFrame(promise);
}

void UntrackFrame(PromiseBase& promise) {
    if (promise.frameList) promise.frameList->UntrackFrame(promise);
}

}  // namespace detail

TaskOwnerScope::TaskOwnerScope(Object* owner) : saved_(detail::CurrentOwner()) {
    detail::CurrentOwner() = detail::OwnerContext{owner != nullptr, Ref<Object>(owner)};
}

TaskOwnerScope::~TaskOwnerScope() { detail::CurrentOwner() = saved_; }

}  // namespace engine
