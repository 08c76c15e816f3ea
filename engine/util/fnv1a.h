#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// FNV-1a, 64 bits: the same on every platform and standard library (std::hash is not), for
// checksums and fingerprints that are written down or compared between programs.
inline std::uint64_t Fnv1a64(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (const unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace engine
