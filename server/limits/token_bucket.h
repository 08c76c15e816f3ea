#pragma once

#include <algorithm>
#include <chrono>

namespace Velkor::server {

// Lets through at most `capacity` at once, refilling at `perSecond`.
class TokenBucket {
public:
    using Clock = std::chrono::steady_clock;

    TokenBucket(double capacity, double perSecond, Clock::time_point now)
        : capacity_(capacity), perSecond_(perSecond), tokens_(capacity), last_(now) {}

    bool Take(Clock::time_point now, double amount = 1.0) {
        Refill(now);
        if (tokens_ < amount) return false;
        tokens_ -= amount;
        return true;
    }
    // Whether `amount` could be taken now, without taking it.
    bool Holds(Clock::time_point now, double amount = 1.0) {
        Refill(now);
        return tokens_ >= amount;
    }
    // Full again: forgetting the bucket changes nothing.
    bool Full(Clock::time_point now) const {
        return tokens_ + std::chrono::duration<double>(now - last_).count() * perSecond_ >= capacity_;
    }

private:
    void Refill(Clock::time_point now) {
        const double seconds = std::chrono::duration<double>(now - last_).count();
        if (seconds > 0) tokens_ = std::min(capacity_, tokens_ + seconds * perSecond_);
        last_ = std::max(last_, now);
    }

    double capacity_, perSecond_, tokens_;
    Clock::time_point last_;
};

}  // namespace Velkor::server
