#pragma once

#include "server/limits/token_bucket.h"

#include <string>
#include <unordered_map>

namespace Velkor::server {

// New accounts per address: a bucket each that holds a minute's worth. Only addresses that signed
// up lately are remembered, so the table stays as small as the recent sign-ups.
class SignupLimiter {
public:
    explicit SignupLimiter(double perMinute) : perMinute_(perMinute) {}
    bool Allow(const std::string& address, TokenBucket::Clock::time_point now);

    // An IPv6 device picks any of the 2^64 addresses of its network at will: they count as one.
    static std::string GroupOf(const std::string& address);

private:
    double perMinute_;
    std::unordered_map<std::string, TokenBucket> buckets_;
    TokenBucket::Clock::time_point nextSweep_;
};

}  // namespace Velkor::server
