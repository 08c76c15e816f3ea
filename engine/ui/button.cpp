/*
 * A selectable rounded rectangle with a centred text child. Its two looks are sets of colours per
 * state, which Draw picks from through Shown, while Update dims the label separately.
 */
#include "engine/ui/button.h"

#include "engine/ui/painter.h"

namespace engine::ui {
namespace {
// Mixes towards white and keeps alpha: a channel of 0.4 lightened by 0.15 becomes 0.49.
glm::vec4 Lighter(glm::vec4 c, float by) { return glm::vec4(glm::mix(glm::vec3(c), glm::vec3(1.0f), by), c.a); }
glm::vec4 Darker(glm::vec4 c, float by) { return glm::vec4(glm::vec3(c) * (1.0f - by), c.a); }
}  // namespace

Button::Button(std::string name, std::string text) : Selectable(std::move(name)) {
    // The label is kept as a plain pointer that Update follows every time, so the child must stay
    // for as long as the button is updated.
    label_ = &Add<Text>("label", std::move(text));
    label_->rect = RectTransform::Stretch({12, 4, 12, 4});
    label_->bold = true;
    label_->style.hAlign = HAlign::Center;
    AsPrimary();
}

Button& Button::AsPrimary() {
    fill = {style::kPrimary, Lighter(style::kPrimary, 0.15f), Darker(style::kPrimary, 0.2f), style::kDisabled};
    border = {glm::vec4(0.0f), glm::vec4(0.0f), glm::vec4(0.0f), glm::vec4(0.0f)};
    borderWidth = 0.0f;
    return *this;
}

Button& Button::AsSecondary() {
    // The primary colour at zero alpha rather than transparent black, so a mix with the tinted
    // fills changes only the opacity.
    const glm::vec4 clear(style::kPrimary.r, style::kPrimary.g, style::kPrimary.b, 0.0f);
    fill = {clear, glm::vec4(glm::vec3(style::kPrimary), 0.18f), glm::vec4(glm::vec3(style::kPrimary), 0.32f), clear};
    border = {style::kPrimaryLight, Lighter(style::kPrimaryLight, 0.3f), style::kPrimaryLight, style::kDisabled};
    borderWidth = 2.0f;
    return *this;
}

void Button::Update(float dt) {
    Selectable::Update(dt);
    label_->alpha = state() == State::Disabled ? 0.45f : 1.0f;
}

void Button::Draw(Painter& painter) const {
    const float s = pixelScale().x;
    painter.RoundedRect(computedRect(), cornerRadius * s, borderWidth * s, Shown(fill), Shown(border));
}

}  // namespace engine::ui
