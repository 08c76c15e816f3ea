#pragma once

#include <cstdio>
#include <cstdlib>

// Programmer errors stop the program in every build, the optimised ones the tests and the
// simulator run included: a match that goes on past an impossible state gives wrong records.
// Outside data (files, JSON, network, arguments) is never checked with this.
#define VELKOR_ASSERT(condition, message)                                                          \
    do {                                                                                           \
        if (!(condition)) ::engine::detail::AssertFailed(#condition, message, __FILE__, __LINE__); \
    } while (false)

namespace engine::detail {

[[noreturn]] inline void AssertFailed(const char* condition, const char* message, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, message, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine::detail
