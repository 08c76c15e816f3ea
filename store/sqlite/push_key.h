#pragma once

#include <cstdint>
#include <string>

namespace Velkor {

// Child keys like the realtime database's push keys: 8 characters of milliseconds, then 12
// random ones; keys made in the same millisecond count up, so later keys always sort after.
class PushKeyGenerator {
public:
    std::string Next(std::int64_t nowMillis);

private:
    std::int64_t lastMillis_ = -1;
    unsigned char lastRandom_[12] = {};
};

// A random, unguessable identifier of `length` characters from the operating system's source.
std::string RandomIdentifier(std::size_t length);

}  // namespace Velkor
