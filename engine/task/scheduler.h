#pragma once

#include "engine/task/coroutine.h"
#include "engine/task/task.h"
#include "engine/time/time.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// Holds suspended coroutines until their wait is over, and resumes them on the main loop.
class Scheduler {
public:
    enum class Clock {
        Game,
        Real,
        NextFrame
    };

    Scheduler() = default;
    ~Scheduler() { Shutdown(); }
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void Schedule(Clock clock, double due, std::coroutine_handle<> handle, const detail::OwnerContext& owner);
    // Runs `fn` at the next pass (used to finish cancelled tasks outside destructors).
    void Defer(std::function<void()> fn);
    // Resumes every wait that is over; waits scheduled during the pass wait for the next one.
    void RunDue(const Time& time);
    std::size_t PendingCount() const { return entries_.size(); }
    // Drops every wait: nothing will run again, so suspended tasks are destroyed, not resumed.
    void Shutdown();
    bool shuttingDown() const { return shuttingDown_; }

    // The suspended coroutine frames of this application (see detail::PromiseBase).
    void TrackFrame(detail::PromiseBase& promise);
    void UntrackFrame(detail::PromiseBase& promise);

private:
    struct Entry {
        Clock clock;
        double due;
        std::int64_t frame;
        std::uint64_t seq;
        std::coroutine_handle<> handle;
        detail::OwnerContext owner;
    };
    std::vector<Entry> entries_;
    std::vector<std::function<void()>> deferred_;
    detail::PromiseBase* frames_ = nullptr;
    std::uint64_t nextSeq_ = 0;
    bool shuttingDown_ = false;
};

// Awaitables for the waits game code uses.
struct WaitForSeconds {
    double seconds;
    bool await_ready() const noexcept { return seconds <= 0; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) { Suspend(h, h.promise().ownerContext); }
    void await_resume() const noexcept {}
    void Suspend(std::coroutine_handle<> h, const detail::OwnerContext& owner);
};

struct WaitForSecondsRealtime {
    double seconds;
    bool await_ready() const noexcept { return seconds <= 0; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) { Suspend(h, h.promise().ownerContext); }
    void await_resume() const noexcept {}
    void Suspend(std::coroutine_handle<> h, const detail::OwnerContext& owner);
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) { Suspend(h, h.promise().ownerContext); }
    void await_resume() const noexcept {}
    void Suspend(std::coroutine_handle<> h, const detail::OwnerContext& owner);
};

}  // namespace engine
