#include "scenes/hosting/room_threads.h"

#include <pthread.h>
#include <string>
#include <utility>

namespace Velkor {

RoomThreads::RoomThreads(std::size_t count) {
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

void RoomThreads::Run(const std::vector<bool>& busy, const std::function<void(std::size_t)>& share) {
    share_ = &share;
    std::size_t handed = 0;
    for (std::size_t t = 0; t < workers_.size(); ++t) handed += t < busy.size() && busy[t] ? 1 : 0;
    if (handed == 0) return;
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
    {
        std::unique_lock lock(doneMutex_);
        done_.wait(lock, [this] { return running_ == 0; });
    }
    share_ = nullptr;
    std::exception_ptr first;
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
            (*share_)(index);
        } catch (...) {
            w.error = std::current_exception();
        }
        std::lock_guard lock(doneMutex_);
        if (--running_ == 0) done_.notify_one();
    }
}

}  // namespace Velkor
