/*
 * Gives icon characters names, so that a screen can put one in front of a label's text. The using
 * directive also makes the toolkit's icons reachable through Glyphs, which is how the settings
 * window finds kCog here.
 */
#pragma once

#include "engine/ui/icons.h"

// FontAwesome characters the screens use beyond the toolkit's own.
namespace Velkor::Glyphs {
using namespace engine::ui::icons;
// These are plain character pointers, so joining one to a literal needs a std::string on one side.
// The code points lie in Unicode's private use area and show as icons only in a font that has
// them.
inline constexpr const char* kCrosshairs = "\uf05b";
inline constexpr const char* kFutbol = "\uf1e3";
inline constexpr const char* kUsers = "\uf0c0";
inline constexpr const char* kEyeSlash = "\uf070";
inline constexpr const char* kBullseye = "\uf140";
inline constexpr const char* kRecycle = "\uf1b8";
inline constexpr const char* kCube = "\uf1b2";
inline constexpr const char* kQuestion = "\uf128";
inline constexpr const char* kUnlock = "\uf09c";
inline constexpr const char* kArrowUp = "\uf062";
inline constexpr const char* kFlask = "\uf0c3";
inline constexpr const char* kTachometer = "\uf0e4";
inline constexpr const char* kFire = "\uf06d";
inline constexpr const char* kMagnet = "\uf076";
inline constexpr const char* kCircleNotch = "\uf1ce";
inline constexpr const char* kRoad = "\uf018";
inline constexpr const char* kIdCard = "\uf2c2";
inline constexpr const char* kPlus = "\uf067";
inline constexpr const char* kGraduation = "\uf19d";
inline constexpr const char* kFileText = "\uf15c";
inline constexpr const char* kHeadphones = "\uf025";
inline constexpr const char* kThumbsUp = "\uf164";
inline constexpr const char* kBarChart = "\uf080";
inline constexpr const char* kEye = "\uf06e";
inline constexpr const char* kKeyboard = "\uf11c";
inline constexpr const char* kGamepad = "\uf11b";
}  // namespace Velkor::Glyphs
