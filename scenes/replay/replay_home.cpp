/*
 * Keeps one replay directory per application; where the application has no slot, reading gives an
 * empty path and setting does nothing.
 */
#include "scenes/replay/replay_home.h"

#include "engine/loop/app_local.h"

namespace Velkor {
namespace {
engine::AppLocal<std::filesystem::path> home;
}  // namespace

std::filesystem::path ReplaysDataDir() {
    auto* slot = home.Find();
    return slot ? *slot : std::filesystem::path();
}

void SetReplaysDataDir(std::filesystem::path dataDir) {
    if (auto* slot = home.Find()) *slot = std::move(dataDir);
}

}  // namespace Velkor
