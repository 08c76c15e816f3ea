#include "core/time/game_clock.h"

#include "engine/loop/app_local.h"

namespace Velkor {
namespace {

// Each application's: the rooms of one server each correct their clock by their own profile.
engine::AppLocal<GameClock::Source> currentSource;

}  // namespace

DateTime GameClock::Now() {
    const auto* source = currentSource.Find();
    return source && *source ? (*source)() : DateTime::UtcNow();
}

void GameClock::SetSource(Source source) {
    if (auto* slot = currentSource.Find()) *slot = std::move(source);
}

}  // namespace Velkor
