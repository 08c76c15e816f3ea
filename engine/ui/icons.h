/*
 * Names for single icon characters, as string constants that can be put straight into a text.
 */
#pragma once

// FontAwesome characters, for texts: every interface face falls back to the icon font.
namespace engine::ui::icons {
// These code points lie in Unicode's private use area, where no standard assigns a picture: a font
// other than the icon font may show nothing or something unrelated. Each constant is a string and
// not a char, because one such character takes three bytes in UTF-8; adjoining text therefore has
// to be joined by string concatenation, and byte counts are not character counts.
inline constexpr const char* kTrophy = "\uf091";
inline constexpr const char* kStar = "\uf005";
inline constexpr const char* kBolt = "\uf0e7";
inline constexpr const char* kDollar = "\uf155";
inline constexpr const char* kCircle = "\uf111";
inline constexpr const char* kGift = "\uf06b";
inline constexpr const char* kShield = "\uf132";
inline constexpr const char* kBomb = "\uf1e2";
inline constexpr const char* kLock = "\uf023";
inline constexpr const char* kCog = "\uf013";
inline constexpr const char* kPlay = "\uf04b";
inline constexpr const char* kPause = "\uf04c";
inline constexpr const char* kClose = "\uf00d";
inline constexpr const char* kCheck = "\uf00c";
inline constexpr const char* kChevronLeft = "\uf053";
inline constexpr const char* kChevronRight = "\uf054";
inline constexpr const char* kVolume = "\uf028";
inline constexpr const char* kMusic = "\uf001";
inline constexpr const char* kUser = "\uf007";
inline constexpr const char* kHome = "\uf015";
inline constexpr const char* kClock = "\uf017";
inline constexpr const char* kEye = "\uf06e";
inline constexpr const char* kRocket = "\uf135";
inline constexpr const char* kCamera = "\uf030";
inline constexpr const char* kVideo = "\uf03d";
inline constexpr const char* kMobile = "\uf10b";
}  // namespace engine::ui::icons
