#pragma once

#include "store/tree/tree_store.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace Velkor::pg {

// Listens on a channel with a connection and a thread of its own, and hands on the paths other
// stores announce there (their tag differs from `ownTag`). While the database is out of reach it
// tries again every half second; once back, it hands on the root, since changes may have been
// missed meanwhile. Made once it listens (or has found the database out of reach), so every change
// committed after that is heard.
class ChangeFollower : public TreeStore::Follower {
public:
    ChangeFollower(std::string url, std::string channel, std::string ownTag, TreeStore::Changed changed);
    ~ChangeFollower() override;

private:
    void Run();
    void Tried();

    std::string url_, channel_, ownTag_;
    TreeStore::Changed changed_;
    int wake_[2] = {-1, -1};  // a pipe: a byte on it ends Run
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable started_;
    bool tried_ = false;  // the first attempt to listen is over
    std::thread thread_;
};

}  // namespace Velkor::pg
