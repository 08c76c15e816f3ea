/*
 * Parks suspended coroutines with the clock and time they wait for, and resumes them from RunDue.
 * The awaitables at the end turn a wait into an entry through Schedule. Separately, a doubly
 * linked list runs through the promises of tracked frames, so that Shutdown can destroy those that
 * have no entry here.
 */
#include "engine/task/scheduler.h"

#include "engine/base/current_app.h"
#include "engine/time/time.h"

#include <algorithm>

namespace engine {

void Scheduler::Shutdown() {
    shuttingDown_ = true;
    deferred_.clear();
    // Moved out first, because destroying a frame runs the destructors of its locals, which could
    // reach back into entries_ during the walk.
    auto entries = std::move(entries_);
    entries_.clear();
    for (auto& e : entries) e.handle.destroy();
    // Frames still waiting on a task or a completion source nobody will finish: destroying the
    // newest first lets each take the frames that await it along (OnTaskAbandoned).
    while (frames_) frames_->frame.destroy();
}

void Scheduler::TrackFrame(detail::PromiseBase& promise) {
    promise.frameList = this;
    promise.nextFrame = frames_;
    if (frames_) frames_->prevFrame = &promise;
    frames_ = &promise;
}

// Shutdown's loop depends on this running as each frame is destroyed, since it is what moves
// frames_ on to the next.
void Scheduler::UntrackFrame(detail::PromiseBase& promise) {
    if (promise.prevFrame)
        promise.prevFrame->nextFrame = promise.nextFrame;
    else
        frames_ = promise.nextFrame;
    if (promise.nextFrame) promise.nextFrame->prevFrame = promise.prevFrame;
    promise.prevFrame = promise.nextFrame = nullptr;
    promise.frameList = nullptr;
}

void Scheduler::Schedule(Clock clock, double due, std::coroutine_handle<> handle, const detail::OwnerContext& owner) {
    entries_.push_back(Entry{clock, due, 0, nextSeq_++, handle, owner});
}

void Scheduler::Defer(std::function<void()> fn) { deferred_.push_back(std::move(fn)); }

void Scheduler::RunDue(const Time& time) {
    const std::uint64_t passStart = nextSeq_;
    std::vector<Entry> due;
    std::vector<Entry> cancelled;
    for (auto it = entries_.begin(); it != entries_.end();) {
        bool ready = false;
        if (it->owner.owned && !it->owner.owner) {
            cancelled.push_back(*it);
            it = entries_.erase(it);
            continue;
        }
        switch (it->clock) {
            case Clock::Game: ready = time.time >= it->due - 1e-9; break;
            case Clock::Real: ready = time.realtimeSinceStartup >= it->due - 1e-9; break;
            case Clock::NextFrame: ready = true; break;
        }
        if (ready && it->seq < passStart) {
            // Due waits leave entries_ before anything is resumed, so a coroutine that waits again
            // adds to entries_ without disturbing this pass.
            due.push_back(*it);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    // Destroying a frame ends its task as cancelled; whoever awaits it hears on the next pass.
    for (auto& e : cancelled) e.handle.destroy();

    // Taken out before running, so a function that defers another leaves it for the next pass.
    auto deferred = std::move(deferred_);
    deferred_.clear();
    for (auto& fn : deferred) fn();

    // Game waits go first, then real-time ones, then next-frame ones, each by due time; ties keep
    // scheduling order.
    std::stable_sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        if (a.clock != b.clock) return a.clock < b.clock;
        return a.due < b.due;
    });
    for (auto& e : due) {
        // Checked again because a deferred function or a coroutine resumed earlier in this pass
        // may have ended the owner.
        if (e.owner.owned && !e.owner.owner) {
            e.handle.destroy();
            continue;
        }
        auto& ctx = detail::CurrentOwner();
        // The coroutine runs with its own owner as the current one, and the previous owner is put
        // back afterwards.
        auto saved = ctx;
        ctx = e.owner;
        e.handle.resume();
        detail::CurrentOwner() = saved;
    }
}

void WaitForSeconds::Suspend(std::coroutine_handle<> h, const detail::OwnerContext& owner) {
    // The due time is absolute: a 2 second wait begun at 10 is due at 12.
    CurrentScheduler().Schedule(Scheduler::Clock::Game, time().time + seconds, h, owner);
}

void WaitForSecondsRealtime::Suspend(std::coroutine_handle<> h, const detail::OwnerContext& owner) {
    CurrentScheduler().Schedule(Scheduler::Clock::Real, time().realtimeSinceStartup + seconds, h, owner);
}

void NextFrame::Suspend(std::coroutine_handle<> h, const detail::OwnerContext& owner) {
    CurrentScheduler().Schedule(Scheduler::Clock::NextFrame, 0, h, owner);
}

}  // namespace engine
