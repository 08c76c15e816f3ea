#pragma once

namespace Velkor {

class GameManager;

// A free-for-all whose people are all out is the computer pilots' to finish, and left alone they
// can circle each other for minutes. So they fight it out for at most kFightOutSeconds; then the
// pilot with the most knock-outs (on a tie, the earliest seat) is the last one flying, and the
// others are out.
inline constexpr float kFightOutSeconds = 45.0f;

// Every person's seat is out (a room of computer pilots only counts as such) and more than one
// pilot still flies.
bool FightingOut(const GameManager& game);
// The time is up: every pilot still flying but the deciding one is knocked out.
void DecideFightOut(GameManager& game);

}  // namespace Velkor
