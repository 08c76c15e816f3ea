/*
 * Limits sign-ups by reducing an address to a group key and taking one token from that key's
 * bucket.
 */
#include "server/limits/signup_limiter.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>

namespace Velkor::server {

std::string SignupLimiter::GroupOf(const std::string& address) {
    in6_addr a{};
    // Zeroing the lower half of mapped IPv4 addresses would put them all in one group, ::/64.
    if (::inet_pton(AF_INET6, address.c_str(), &a) != 1 || IN6_IS_ADDR_V4MAPPED(&a)) return address;
    std::memset(a.s6_addr + 8, 0, 8);
    char text[INET6_ADDRSTRLEN] = {};
    if (!::inet_ntop(AF_INET6, &a, text, sizeof text)) return address;
    return std::string(text) + "/64";
}

bool SignupLimiter::Allow(const std::string& address, TokenBucket::Clock::time_point now) {
    if (now >= nextSweep_) {
        std::erase_if(buckets_, [now](auto& entry) { return entry.second.Full(now); });
        nextSweep_ = now + std::chrono::minutes(1);
    }
    // An existing bucket keeps its level; a new one starts full, and 6 a minute refills 0.1 a
    // second.
    return buckets_.try_emplace(GroupOf(address), perMinute_, perMinute_ / 60.0, now).first->second.Take(now);
}

}  // namespace Velkor::server
