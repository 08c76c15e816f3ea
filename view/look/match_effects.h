#pragma once

#include "core/types/game_enums.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {
class GameObject;
}

namespace Velkor {

struct ArenaLayout;

// The one-shot effects of a match's moments. Each is one scene object under `parent` named for the
// moment ("DeathEffect", "MuzzleFlash", ...), its parts below it, and each takes itself away when
// it has played. Positions are world positions; `seed` keeps the sparks' randomness their own.

// A ship bursting: a flash, a shock ring, hull debris falling back and sparks in its trim colour.
engine::GameObject* SpawnDeathEffect(engine::GameObject* parent, glm::vec3 at, glm::vec4 hull, glm::vec4 trim, std::uint32_t seed);
// A shot leaving the ship's nose along `direction` (x-z).
engine::GameObject* SpawnMuzzleFlash(engine::GameObject* parent, glm::vec3 at, glm::vec2 direction, glm::vec4 trim, std::uint32_t seed);
// A goal: a burst out of the hit goal's mouth and the arena's edges flashing in the scorer's colour.
engine::GameObject* SpawnGoalEffect(engine::GameObject* parent, const ArenaLayout& arena, Team goalHit, glm::vec4 scorer, std::uint32_t seed);
// The result: confetti raining over the arena and a golden ring at the person's ship for a win;
// for a defeat the arena's edges dim red and grey smoke rises where the person is.
engine::GameObject* SpawnResultEffect(engine::GameObject* parent, const ArenaLayout& arena, bool victory, glm::vec3 at, glm::vec4 color,
                                      std::uint32_t seed);
// A ship arriving: a ring closing in on it and sparks rising, in its colour.
engine::GameObject* SpawnAppearEffect(engine::GameObject* parent, glm::vec3 at, glm::vec4 color, std::uint32_t seed);

// Where the mouth of a side's goal is, at the floor.
glm::vec3 GoalMouth(const ArenaLayout& arena, Team goal);

}  // namespace Velkor
