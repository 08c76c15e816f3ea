#pragma once

#include <nlohmann/json_fwd.hpp>

namespace Velkor {

class Player;

// The JSON form of a reference to a pilot: {"uid", "displayName", "state"}. Write-only.
struct PlayerConverter {
    static constexpr bool CanRead = false;
    static nlohmann::json Write(const Player& player);
    // Always throws: nothing reads a pilot reference back.
    [[noreturn]] static void Read(const nlohmann::json& json);
};

}  // namespace Velkor
