/*
 * Serves the current time from one replaceable process-wide source, falling back to the device's
 * UTC when that source is empty.
 */
#include "core/time/game_clock.h"

namespace Velkor {
namespace {

GameClock::Source& CurrentSource() {
    static GameClock::Source source;
    return source;
}

}  // namespace

DateTime GameClock::Now() {
    const auto& source = CurrentSource();
    return source ? source() : DateTime::UtcNow();
}

void GameClock::SetSource(Source source) { CurrentSource() = std::move(source); }

}  // namespace Velkor
