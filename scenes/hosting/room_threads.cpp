/*
 * Each worker sleeps on its own condition variable until Start bumps its generation, runs the
 * shared function with its own index, then counts itself out. Wait sleeps until that count reaches
 * zero and rethrows a failure. Start and Wait must alternate, because the shared function, the
 * done callback and the workers' errors have no lock of their own.
 */
#include "scenes/hosting/room_threads.h"

#include <pthread.h>
#include <string>
#include <utility>

namespace Velkor {

RoomThreads::RoomThreads(std::size_t count) {
    // Every Worker exists before the first thread starts, since Serve indexes workers_ while a
    // push_back could still move its storage.
    for (std::size_t i = 0; i < count; ++i) workers_.push_back(std::make_unique<Worker>());
    for (std::size_t i = 0; i < count; ++i) {
        workers_[i]->thread = std::thread([this, i] { Serve(i); });
        // Named, to tell the room threads apart in top and perf.
        const std::string name = "velkor-rooms-" + std::to_string(i);
        pthread_setname_np(workers_[i]->thread.native_handle(), name.c_str());
    }
}

RoomThreads::~RoomThreads() {
    for (auto& w : workers_) {
        {
            std::lock_guard lock(w->mutex);
            w->stop = true;
        }
        w->wake.notify_one();
    }
    for (auto& w : workers_) w->thread.join();
}

void RoomThreads::Start(const std::vector<bool>& busy, std::function<void(std::size_t)> share, std::function<void()> done) {
    std::size_t handed = 0;
    // Threads past the end of busy count as idle: four workers with {true, false, true} hand out
    // two shares.
    for (std::size_t t = 0; t < workers_.size(); ++t) handed += t < busy.size() && busy[t] ? 1 : 0;
    if (handed == 0) {
        if (done) done();
        return;
    }
    share_ = std::move(share);
    whenDone_ = std::move(done);
    // Both counters are set before the first wake-up, as a quick worker may finish while later
    // ones are still being woken.
    unfinished_ = handed;
    {
        std::lock_guard lock(doneMutex_);
        running_ = handed;
    }
    for (std::size_t t = 0; t < workers_.size(); ++t) {
        if (t >= busy.size() || !busy[t]) continue;
        Worker& w = *workers_[t];
        {
            std::lock_guard lock(w.mutex);
            ++w.generation;
        }
        w.wake.notify_one();
    }
}

void RoomThreads::Wait() {
    {
        std::unique_lock lock(doneMutex_);
        done_.wait(lock, [this] { return running_ == 0; });
    }
    std::exception_ptr first;
    // Taking each error out leaves none to be thrown again after the next step.
    for (auto& w : workers_)
        if (auto error = std::exchange(w->error, nullptr); error && !first) first = error;
    if (first) std::rethrow_exception(first);
}

void RoomThreads::Serve(std::size_t index) {
    Worker& w = *workers_[index];
    std::uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(w.mutex);
            w.wake.wait(lock, [&] { return w.stop || w.generation != seen; });
            if (w.stop) return;
            seen = w.generation;
        }
        w.started = Clock::now();
        try {
            share_(index);
        } catch (...) {
            w.error = std::current_exception();
        }
        // The last one out says so before Wait can return: what it calls may be gone after.
        if (unfinished_.fetch_sub(1) == 1 && whenDone_) whenDone_();
        std::lock_guard lock(doneMutex_);
        if (--running_ == 0) done_.notify_all();
    }
}

}  // namespace Velkor
