#include "view/look/palette.h"

#include "core/startup/device_settings.h"

namespace Velkor::Palette {
namespace {

constexpr int kRivals = 4;

int Rival(int seatIndex) { return ((seatIndex % kRivals) + kRivals) % kRivals; }
bool Aid() { return DeviceSettings::Current().colorBlindAid; }

}  // namespace

glm::vec4 TeamColor(Team team, int seatIndex) {
    const bool aid = Aid();
    // The aid's red team is a vermillion: apart from its blue for red-green blindness, and from the
    // shot ball's amber.
    if (team == Team::Blue) return aid ? Hex(0x3D8EF0) : Blue;
    if (team == Team::Red) return aid ? Hex(0xD55E00) : Red;
    // Far from every ball state's colour (white, hot amber) and from each other.
    constexpr glm::vec4 rivals[kRivals] = {Hex(0xE8557A), Hex(0x9B51E0), Hex(0x27AE60), Hex(0x4FC3F7)};
    // Told apart by red-green blindness too (in lightness and on the blue-yellow axis), and still
    // clear of the ball's colours.
    constexpr glm::vec4 aided[kRivals] = {Hex(0xD55E00), Hex(0x9B51E0), Hex(0x7FE0FF), Hex(0xEE3377)};
    return (aid ? aided : rivals)[Rival(seatIndex)];
}

glm::vec4 TeamLight(Team team, int seatIndex) {
    if (!Aid() && team == Team::Blue) return BlueLight;
    if (!Aid() && team == Team::Red) return RedLight;
    return glm::vec4(glm::mix(glm::vec3(TeamColor(team, seatIndex)), glm::vec3(1.0f), 0.45f), 1.0f);
}

const char* TeamMark(Team team, int seatIndex) {
    if (!Aid()) return "";
    if (team == Team::Blue) return "\u25CF";  // circle
    if (team == Team::Red) return "\u25B2";   // triangle
    constexpr const char* rivals[kRivals] = {"\u25CF", "\u25B2", "\u25A0", "\u25C6"};
    return rivals[Rival(seatIndex)];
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
    if (Aid() && team != Team::None) return TeamLight(team);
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
    // Reached by effects without a case above; there is no default label, so a compiler can warn
    // about a new enum value.
    return White;
}

}  // namespace Velkor::Palette
