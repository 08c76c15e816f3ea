#pragma once

namespace Velkor {

// The physics layers of a match and which of them meet. Pilots touch walls but not each other and
// not the ball's body; the ball reaches a pilot only through the pilot's trigger volume.
namespace GameLayers {
constexpr int Ball = 8;
constexpr int Player = 9;          // a pilot's solid body (meets walls)
constexpr int PlayerTrigger = 10;  // a pilot's ball-detecting volume
constexpr int Wall = 11;
constexpr int Goal = 12;
constexpr int Shield = 13;           // shield bubbles (meet only the ball)
constexpr int WallMask = 1 << Wall;  // 2048

// Sets the running application's collision matrix for a match.
void Configure();
}  // namespace GameLayers

// Tags the match's objects carry.
namespace GameTags {
constexpr const char* Ball = "Ball";
constexpr const char* Player = "Player";            // the person on this device
constexpr const char* OtherPlayer = "OtherPlayer";  // every other pilot
}  // namespace GameTags

}  // namespace Velkor
