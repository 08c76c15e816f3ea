#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace velkor::bench {

// What a hostile device does to the server.
enum class Abuse {
    DeepValueAtOnce,         // sets a value 10,000 arrays deep into its own profile
    DeepValueInTenMessages,  // the same depth built up in ten writes, a thousand levels each
    PushesUnderRooms,        // 60 KB pushes under seats' input and under rooms that don't exist
    OwnInputFlood,           // its own seat's input events of 60 KB, as fast as it can
    WholeTreeSubscriptions,  // 30 connections of 256 subscriptions each on all of game_rooms
    IdleConnections,         // 1,500 TCP connections that never say a word
    SignUps,                 // anonymous sign-ups, one after another
};
const char* NameOf(Abuse abuse);

// What the abuser got from the server.
struct AbuseTally {
    std::atomic<std::int64_t> sent{0}, accepted{0}, refused{0}, rateLimited{0}, closedByServer{0}, connectFailures{0};
    // The first refusal's answer, to tell which rule the server applied.
    std::string FirstRefusal() const;
    void Refused(const std::string& answer);

private:
    mutable std::mutex mutex_;
    std::string firstRefusal_;
};

// Runs one abuse on its own thread, from 127.0.0.2 to the server on 127.0.0.1, until Stop, a cap
// on its messages or `cap` of time, whichever comes first. Refusals and closed connections don't
// end it: it connects again (with the same account) within bounds.
class Abuser {
public:
    Abuser(std::uint16_t port, Abuse abuse, std::chrono::seconds cap = std::chrono::seconds(60));
    ~Abuser() { Stop(); }
    Abuser(const Abuser&) = delete;
    Abuser& operator=(const Abuser&) = delete;
    void Start();
    void Stop();  // closes every connection it had
    const AbuseTally& tally() const { return tally_; }

private:
    void Run();
    bool Going() const;

    std::uint16_t port_;
    Abuse abuse_;
    std::chrono::steady_clock::time_point until_;
    std::chrono::seconds cap_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    AbuseTally tally_;
};

}  // namespace velkor::bench
