#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace Velkor::server {

// Threads that write one round's bytes to many sockets at once. On a busy server the kernel's
// send path is most of the network thread's time, and different sockets can be written from
// different threads; the calling thread waits for the round and takes a share of it itself.
class ParallelSends {
public:
    struct Write {
        int fd = -1;
        std::string_view bytes;
        std::size_t sent = 0;  // taken by the socket: all of it, or what it took before it was full
        int error = 0;         // errno of a failed send; 0 when the socket only filled up
    };

    // `helpers` threads beside the caller's.
    explicit ParallelSends(std::size_t helpers);
    ~ParallelSends();
    ParallelSends(const ParallelSends&) = delete;
    ParallelSends& operator=(const ParallelSends&) = delete;

    // Each write without blocking, as far as its socket takes it; returns once all are done.
    void Run(std::vector<Write>& writes);

private:
    void Serve(std::size_t share);
    void WriteShare(std::size_t share);

    std::size_t shares_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::vector<Write>* writes_ = nullptr;
    std::size_t round_ = 0;    // counts rounds, so a helper takes each once
    std::size_t pending_ = 0;  // helpers not yet through the round
    bool stop_ = false;
};

}  // namespace Velkor::server
