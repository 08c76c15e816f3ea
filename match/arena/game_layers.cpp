/*
 * Fills the collision matrix of the match's layers in two passes, first switching every pair off
 * and then the few that meet back on.
 */
#include "match/arena/game_layers.h"

#include "engine/physics/physics.h"

#include <array>
#include <utility>

namespace Velkor::GameLayers {

void Configure() {
    constexpr std::array<int, 6> layers{Ball, Player, PlayerTrigger, Wall, Goal, Shield};
    for (int a : layers)
        for (int b : layers) engine::Physics::IgnoreLayerCollision(a, b, true);
    // Must come after the loop, which would switch these pairs off again.
    for (auto [a, b] : {std::pair{Ball, Wall}, std::pair{Player, Wall}, std::pair{Ball, PlayerTrigger},
                        std::pair{Ball, Goal}, std::pair{Ball, Shield}})
        engine::Physics::IgnoreLayerCollision(a, b, false);
}

}  // namespace Velkor::GameLayers
