/*
 * Turns a pilot into a small JSON object with its state spelled as the enum's name; reading one
 * back is refused with a std::logic_error.
 */
#include "pilot/player/player_converter.h"

#include "pilot/player/player.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace Velkor {

nlohmann::json PlayerConverter::Write(const Player& player) {
    return {{"uid", player.uid}, {"displayName", player.displayName()}, {"state", engine::EnumToString(player.playerState())}};
}

void PlayerConverter::Read(const nlohmann::json&) {
    throw std::logic_error("Unnecessary because CanRead is false. The type will skip the converter.");
}

}  // namespace Velkor
