#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace Velkor {

// The threads a server's rooms step on. Each step hands every thread its share at once and waits
// for all of them: one lock and one wake-up per thread per step, so the rooms' data changes hands
// only at the step's start and end and nothing else between the threads takes a lock.
class RoomThreads {
public:
    using Clock = std::chrono::steady_clock;

    explicit RoomThreads(std::size_t count);
    ~RoomThreads();
    RoomThreads(const RoomThreads&) = delete;
    RoomThreads& operator=(const RoomThreads&) = delete;

    std::size_t count() const { return workers_.size(); }
    // Hands share(t) to thread t for each t that `busy` names and returns at once; a thread with
    // nothing to do stays asleep. `done` runs on the thread that finishes last (at once with none
    // busy). The next Start comes after Wait.
    void Start(const std::vector<bool>& busy, std::function<void(std::size_t)> share, std::function<void()> done);
    // Returns once the shares of the last Start are done; the first exception one threw is thrown here.
    void Wait();
    void Run(const std::vector<bool>& busy, std::function<void(std::size_t)> share) {
        Start(busy, std::move(share), {});
        Wait();
    }
    // When thread t began its share of the last Run it took part in.
    Clock::time_point started(std::size_t t) const { return workers_[t]->started; }

private:
    struct Worker {
        std::thread thread;
        std::mutex mutex;
        std::condition_variable wake;
        std::uint64_t generation = 0;  // bumped to hand the thread a share
        bool stop = false;
        Clock::time_point started;
        std::exception_ptr error;
    };
    void Serve(std::size_t index);

    std::vector<std::unique_ptr<Worker>> workers_;
    std::function<void(std::size_t)> share_;
    std::function<void()> whenDone_;
    std::mutex doneMutex_;
    std::condition_variable done_;
    std::size_t running_ = 0;                  // shares not done, for Wait
    std::atomic<std::size_t> unfinished_ = 0;  // the same, to tell the last one out
};

}  // namespace Velkor
