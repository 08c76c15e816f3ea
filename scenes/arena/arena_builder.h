#pragma once

#include "core/types/game_enums.h"
#include "match/context/match_context.h"

#include <string>

namespace Velkor {

// The arena's measures, in world units: the play area is x in [-HalfLength, HalfLength] and
// z in [-HalfWidth, HalfWidth]; the goals sit at the two short ends.
namespace ArenaGeometry {
constexpr float HalfLength = 50.0f;
constexpr float HalfWidth = 30.0f;
constexpr float WallThickness = 4.0f;
constexpr float GoalHalfWidth = 10.0f;
constexpr float GoalDepth = 4.0f;
constexpr float BallRadius = 1.5f;
}  // namespace ArenaGeometry

// Builds a mode's match scene for `context`: start-up object, match, floor, walls, goals where the
// mode needs them, the containers the match fills, and on the authority the computer players'
// strength control.
void BuildMatchScene(GameMode mode, MatchContext context);

// Registers the "Player" and "Ball" templates the match instantiates.
void RegisterMatchTemplates();

}  // namespace Velkor
