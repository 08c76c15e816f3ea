#pragma once

#include "core/types/game_enums.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace Velkor::Palette {

// sRGB hex to a colour of 0-1 channels.
constexpr glm::vec4 Hex(std::uint32_t rgb, float alpha = 1.0f) {
    return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f, alpha};
}

inline constexpr glm::vec4 Blue = Hex(0x2F80ED), BlueLight = Hex(0x8EC5FF);
inline constexpr glm::vec4 Red = Hex(0xEB5757), RedLight = Hex(0xFFB3B3);
inline constexpr glm::vec4 Floor = Hex(0x1E2A3A), Grid = Hex(0x2C3E55), Lines = Hex(0xE0E6ED);
inline constexpr glm::vec4 WallTop = Hex(0x3D5170);
inline constexpr glm::vec4 BallFree = Hex(0xF5F7FA), BallShot = Hex(0xFFB020);
inline constexpr glm::vec4 Bolt = Hex(0x56CCF2);
inline constexpr glm::vec4 White = Hex(0xFFFFFF);

// One colour per effect and skill, the same on the ship, its label and the interface.
inline constexpr glm::vec4 Invincible = Hex(0xFFD54A), Stun = Hex(0xF2C94C), Root = Hex(0x27AE60),
                           Channelling = Hex(0x56CCF2), Shield = Hex(0x7FE7FF), Blitz = Hex(0xFF8A3D);

// Team trim; a seat without a team takes its own hue by seat index. With the colour-blind aid on,
// hues that a protanope and a deuteranope tell apart (blue against amber, no red against green).
glm::vec4 TeamColor(Team team, int seatIndex = 0);
// The lighter tint of a team's colour, for text and borders on dark panels.
glm::vec4 TeamLight(Team team, int seatIndex = 0);
// With the colour-blind aid on, a shape that says the team (or the rival) by itself: a circle, a
// triangle, a square or a diamond; empty with the aid off.
const char* TeamMark(Team team, int seatIndex = 0);
// The hull colour of each ship: never a red or a blue, so the trim alone says the team.
glm::vec4 CharacterColor(CharacterId character);
glm::vec4 EffectColor(PlayerEffectId effect);
// A pilot's name wherever it is written (over the ship, in the versus panel): white for the person,
// the team's light tone, else a rival's seat hue lightened.
glm::vec4 NameColor(bool isUser, Team team, glm::vec4 seatColor);

}  // namespace Velkor::Palette
