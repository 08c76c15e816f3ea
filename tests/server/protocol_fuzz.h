#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <random>
#include <string>

namespace velkor::testing {

// What the fuzz sends: plain random and mutated messages, values nested a few hundred levels,
// values nested about ten thousand levels and as deep as the message size limit allows, messages near and
// over that limit, every operation on room paths, or all of these mixed.
enum class FuzzMix {
    Flat,
    Nested,
    VeryDeep,
    Sizes,
    RoomPaths,
    Everything
};

class ProtocolFuzz {
public:
    ProtocolFuzz(std::uint32_t seed, FuzzMix mix, std::size_t maxMessageBytes = 64 * 1024)
        : rng_(seed), mix_(mix), maxMessageBytes_(maxMessageBytes) {}

    // `room`: a real room's node the sending device has a seat in, or empty.
    std::string Message(const std::string& userId, const std::string& room);

private:
    std::string Of(FuzzMix mix, const std::string& userId, const std::string& room);
    std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
    std::string RandomBytes(std::size_t max = 64);
    std::string RandomPath(const std::string& userId);
    std::string RoomPath(const std::string& room);
    nlohmann::json RandomJson(int depth);
    nlohmann::json Template(const std::string& userId);
    std::string Mutate(std::string s);
    std::string Nested(std::size_t depth);
    std::string Sized(const std::string& userId, const std::string& room);
    std::string RoomMessage(const std::string& userId, const std::string& room);

    std::mt19937 rng_;
    FuzzMix mix_;
    std::size_t maxMessageBytes_;
};

// What one fuzz run against a server saw.
struct FuzzReport {
    int sent = 0;
    int closes = 0;               // connections the server ended (each was opened again)
    double longestStallMs = 0.0;  // from sending a message to its connection answering the next
    std::string longestStallMessage;
    bool fell = false;  // the server went, or stopped taking connections
    int fellAfter = 0;  // the message after which it did
    std::string fellMessage;
    int goodUnanswered = 0;  // checks a good device's getTime got no answer to
};

// Sends `messages` fuzz messages on one connection, each followed by a getTime on the same
// connection, whose answer (or the connection's close) ends that message's wait: the server reads
// a connection's messages in order. Every `checkEvery` messages a good device on its own
// connection must still get its getTime answered. The run ends early after a message whose answer
// took longer than `giveUpAfterMs`.
FuzzReport RunFuzz(const std::string& url, const std::function<bool()>& serverRunning, ProtocolFuzz& fuzz, int messages,
                   int checkEvery, double giveUpAfterMs);

// The first `n` bytes of a message, for a report line.
std::string Head(const std::string& message, std::size_t n = 80);

}  // namespace velkor::testing
