/*
 * Holds the colours, sizes and timing that widgets take as defaults. Sizes are unscaled, so
 * drawing code multiplies them by its pixel scale. All are compile-time constants, with Rgb
 * turning hex codes into float colours.
 */
#pragma once

#include <glm/glm.hpp>

#include <cstdint>

namespace engine::ui {

// 0xRRGGBB as a colour.
constexpr glm::vec4 Rgb(std::uint32_t rgb, float alpha = 1.0f) {
    // Each byte is shifted down, masked and divided by 255: 0x2F80ED gives 47, 128 and 237, about
    // 0.18, 0.50 and 0.93. Bits above the lowest 24 are ignored; opacity comes from alpha alone.
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

// The interface's one look, in reference pixels at 1280x720.
namespace style {
inline constexpr glm::vec4 kPanel = Rgb(0x14202E, 0.92f);
inline constexpr glm::vec4 kPanelBorder = Rgb(0x2C3E55);
inline constexpr float kPanelRadius = 16.0f;
inline constexpr float kPanelBorderWidth = 2.0f;
inline constexpr glm::vec4 kText = Rgb(0xF5F7FA);
inline constexpr glm::vec4 kTextSecondary = Rgb(0xA9B4C2);
inline constexpr glm::vec4 kPositive = Rgb(0x6FCF97);
inline constexpr glm::vec4 kWarning = Rgb(0xF2C94C);
inline constexpr glm::vec4 kDanger = Rgb(0xEB5757);
inline constexpr glm::vec4 kPrimary = Rgb(0x2F80ED);
inline constexpr glm::vec4 kPrimaryLight = Rgb(0x8EC5FF);
// Equal to kPanelBorder but separate, so either can change alone.
inline constexpr glm::vec4 kTrack = Rgb(0x2C3E55);
inline constexpr glm::vec4 kDisabled = Rgb(0x3A4658);
inline constexpr float kBody = 24.0f;
inline constexpr float kLabel = 20.0f;
inline constexpr float kHeading = 40.0f;
inline constexpr float kBigNumber = 64.0f;
inline constexpr float kMargin = 32.0f;
inline constexpr float kButtonRadius = 12.0f;
inline constexpr float kMotion = 0.25f;  // seconds for panels and controls to move
}  // namespace style

}  // namespace engine::ui
