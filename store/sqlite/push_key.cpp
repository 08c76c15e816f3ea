#include "store/sqlite/push_key.h"

#include "store/tree/cloud_error.h"

#include <algorithm>
#include <unistd.h>

namespace Velkor {
namespace {

// In ASCII order, so the text sorts as the numbers do.
constexpr char kPushChars[] = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";

// getentropy, which the browser's C library has too, gives at most 256 bytes a call.
void FillRandom(unsigned char* out, std::size_t n) {
    for (std::size_t done = 0; done < n;) {
        const std::size_t chunk = std::min<std::size_t>(n - done, 256);
        if (::getentropy(out + done, chunk) != 0) throw CloudError("no random source available");
        done += chunk;
    }
}

}  // namespace

std::string PushKeyGenerator::Next(std::int64_t nowMillis) {
    const bool sameMillis = nowMillis <= lastMillis_;
    if (!sameMillis) {
        lastMillis_ = nowMillis;
        FillRandom(lastRandom_, sizeof lastRandom_);
        for (auto& c : lastRandom_) c %= 64;
    } else {
        // Count up in the random part so keys of one millisecond stay ordered.
        int i = 11;
        while (i >= 0 && lastRandom_[i] == 63) lastRandom_[i--] = 0;
        if (i >= 0) lastRandom_[i]++;
    }
    std::string key(20, ' ');
    std::int64_t t = lastMillis_;
    for (int i = 7; i >= 0; --i) {
        key[static_cast<std::size_t>(i)] = kPushChars[t % 64];
        t /= 64;
    }
    for (int i = 0; i < 12; ++i) key[static_cast<std::size_t>(8 + i)] = kPushChars[lastRandom_[i]];
    return key;
}

std::string RandomIdentifier(std::size_t length) {
    static constexpr char kChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::string id(length, '0');
    unsigned char buf[64];
    std::size_t filled = 0;
    while (filled < length) {
        FillRandom(buf, sizeof buf);
        for (unsigned char b : buf) {
            if (filled == length) break;
            if (b >= 248) continue;  // keeps every character equally likely (248 = 4 * 62)
            id[filled++] = kChars[b % 62];
        }
    }
    return id;
}

}  // namespace Velkor
