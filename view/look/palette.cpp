#include "view/look/palette.h"

namespace Velkor::Palette {

glm::vec4 TeamColor(Team team, int seatIndex) {
    if (team == Team::Blue) return Blue;
    if (team == Team::Red) return Red;
    // Far from every ball state's colour (white, hot amber) and from each other.
    constexpr glm::vec4 rivals[] = {Hex(0xE8557A), Hex(0x9B51E0), Hex(0x27AE60), Hex(0x4FC3F7)};
    const int n = static_cast<int>(std::size(rivals));
    return rivals[((seatIndex % n) + n) % n];
}

glm::vec4 CharacterColor(CharacterId character) {
    switch (character) {
        case CharacterId::Bomber: return Hex(0xC9C27A);
        case CharacterId::Defender: return Hex(0xE6D28A);
        case CharacterId::Cruiser: return Hex(0xCFC8E6);
        case CharacterId::Fighter: return Hex(0xF0F0F0);
        case CharacterId::Stealth: return Hex(0x3A4250);
        case CharacterId::Jumper: return Hex(0xB8E0A8);
        default: return Hex(0xCCCCCC);
    }
}

glm::vec4 NameColor(bool isUser, Team team, glm::vec4 seatColor) {
    if (isUser) return White;
    if (team == Team::Red) return glm::vec4(245, 103, 103, 255) / 255.0f;
    if (team == Team::Blue) return glm::vec4(153, 204, 255, 255) / 255.0f;
    return glm::mix(seatColor, White, 0.35f);
}

glm::vec4 EffectColor(PlayerEffectId effect) {
    switch (effect) {
        case PlayerEffectId::Invincibility: return Invincible;
        case PlayerEffectId::Stealth: return Hex(0xA9B4C2);
        case PlayerEffectId::Stun: return Stun;
        case PlayerEffectId::Root: return Root;
        case PlayerEffectId::Channeling:
        case PlayerEffectId::RootedChanneling: return Channelling;
        case PlayerEffectId::Shield: return Shield;
        case PlayerEffectId::Blitz: return Blitz;
    }
    return White;
}

}  // namespace Velkor::Palette
