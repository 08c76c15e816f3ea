/*
 * Splits a list of socket writes by stride between the helper threads and the caller, so no two
 * threads touch the same entry and sending needs no lock. Run publishes the list and a new round
 * number under the mutex, wakes the helpers, writes share 0 itself, then waits until the helpers
 * have counted themselves out.
 */
#include "server/net/parallel_sends.h"

#include <cerrno>
#include <sys/socket.h>

namespace Velkor::server {

// Share 0 is the caller's, so helpers start at 1: with two helpers the caller takes writes 0, 3, 6
// and helper 1 takes 1, 4, 7.
ParallelSends::ParallelSends(std::size_t helpers) : shares_(helpers + 1) {
    for (std::size_t i = 1; i <= helpers; ++i) threads_.emplace_back([this, i] { Serve(i); });
}

ParallelSends::~ParallelSends() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

void ParallelSends::Run(std::vector<Write>& writes) {
    {
        std::lock_guard lock(mutex_);
        writes_ = &writes;
        ++round_;
        pending_ = threads_.size();
    }
    wake_.notify_all();
    WriteShare(0);
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return pending_ == 0; });
    writes_ = nullptr;
}

void ParallelSends::Serve(std::size_t share) {
    std::size_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // Comparing rounds keeps a helper that was not yet waiting at the notify from missing
            // the round.
            wake_.wait(lock, [&] { return stop_ || round_ != seen; });
            if (stop_) return;
            seen = round_;
        }
        WriteShare(share);
        std::lock_guard lock(mutex_);
        if (--pending_ == 0) done_.notify_one();
    }
}

// Every shares_-th write from `share` on: neighbours in the list are often one room's devices,
// whose frames are the same size.
void ParallelSends::WriteShare(std::size_t share) {
    auto& writes = *writes_;
    for (std::size_t i = share; i < writes.size(); i += shares_) {
        Write& w = writes[i];
        while (w.sent < w.bytes.size()) {
            const ssize_t n = ::send(w.fd, w.bytes.data() + w.sent, w.bytes.size() - w.sent, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n > 0) {
                w.sent += static_cast<std::size_t>(n);
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else {
                if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) w.error = errno;
                break;
            }
        }
    }
}

}  // namespace Velkor::server
