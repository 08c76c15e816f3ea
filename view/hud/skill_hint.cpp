/*
 * Draws the skill's icon, charge and key as a stack of discs with a pill below. Create places the
 * hint in its parent and calls Build, which adds the widgets back to front; after that Show is the
 * way to change what they display. Show also keeps the last state, which shown() returns and which
 * the next call compares against.
 */
#include "view/hud/skill_hint.h"

#include "engine/ui/image.h"
#include "engine/ui/style.h"
#include "engine/ui/text.h"
#include "view/look/palette.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Velkor {
namespace {

using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
namespace style = engine::ui::style;

// Reference pixels at 720 on the shorter side.
constexpr float kDisc = 112.0f;
// The charge disc sticks out this far round the dark disc: 112 + 2 * 10 = 132 across.
constexpr float kRing = 10.0f;
constexpr float kMargin = 32.0f;
constexpr float kKeyHeight = 36.0f;

// The pivot is moved to the middle, so discs of different sizes share one centre, 66 below the
// hint's top. The oversized corner radius rounds the square into a circle.
Image& Disc(engine::ui::Widget& parent, const char* name, float size, glm::vec4 color) {
    auto& image = parent.Add<Image>(name);
    image.rect = RectTransform::At({0.5f, 0.0f}, {0, kDisc * 0.5f + kRing}, glm::vec2(size));
    image.rect.pivot = {0.5f, 0.5f};
    image.cornerRadius = 1000.0f;
    image.color = color;
    image.raycastTarget = false;
    return image;
}

}  // namespace

SkillHint& SkillHint::Create(engine::ui::Widget& parent) {
    auto& hint = parent.Add<SkillHint>("SkillHint");
    // 132 wide and 132 + 36 + 6 = 174 high: the ring, a gap of 6 and the key pill.
    const glm::vec2 size(kDisc + 2.0f * kRing, kDisc + 2.0f * kRing + kKeyHeight + 6.0f);
    hint.rect = RectTransform::At({0.0f, 1.0f}, {kMargin, -kMargin}, size);
    hint.rect.pivot = {0.0f, 1.0f};
    hint.blocksPointer = false;
    hint.Build();
    return hint;
}

void SkillHint::Build() {
    // Later discs cover earlier ones: glow 152, charge 132, dark disc 112. What stays visible of
    // the charge is a ring 10 wide, so the order of these calls matters.
    glow_ = &Disc(*this, "ready glow", kDisc + 4.0f * kRing, Palette::Hex(0xFFD54A, 0.25f));
    glow_->active = false;
    gauge_ = &Disc(*this, "charge", kDisc + 2.0f * kRing, Palette::Hex(0x56CCF2, 0.9f));
    gauge_->fill = Image::Fill::Radial;
    gauge_->fillAmount = 0.0f;
    (void)Disc(*this, "disc", kDisc, Palette::Hex(0x14202E, 0.92f));
    icon_ = &Add<Text>("icon", "");
    icon_->rect = RectTransform::At({0.5f, 0.0f}, {0, kDisc * 0.5f + kRing - 14.0f}, {kDisc, 40});
    icon_->rect.pivot = {0.5f, 0.5f};
    icon_->fontSize = 30.0f;
    icon_->style.hAlign = engine::ui::HAlign::Center;
    ratio_ = &Add<Text>("ratio", "0%");
    ratio_->rect = RectTransform::At({0.5f, 0.0f}, {0, kDisc * 0.5f + kRing + 20.0f}, {kDisc, 32});
    ratio_->rect.pivot = {0.5f, 0.5f};
    ratio_->fontSize = style::kLabel;
    ratio_->bold = true;
    ratio_->style.hAlign = engine::ui::HAlign::Center;
    auto& pill = Add<Image>("key pill");
    pill.rect = RectTransform::At({0.5f, 1.0f}, {0, 0}, {kDisc + 2.0f * kRing, kKeyHeight});
    pill.rect.pivot = {0.5f, 1.0f};
    pill.cornerRadius = kKeyHeight * 0.5f;
    pill.color = Palette::Hex(0x14202E, 0.92f);
    pill.borderWidth = 2.0f;
    pill.borderColor = Palette::Hex(0x2C3E55);
    pill.raycastTarget = false;
    key_ = &pill.Add<Text>("key", "");
    key_->rect = RectTransform::Stretch({6, 0, 6, 0});
    key_->fontSize = style::kLabel;
    key_->bold = true;
    key_->style.hAlign = engine::ui::HAlign::Center;
    for (engine::ui::Widget* w : {static_cast<engine::ui::Widget*>(icon_), static_cast<engine::ui::Widget*>(ratio_),
                                  static_cast<engine::ui::Widget*>(key_)})
        w->blocksPointer = false;
}

// Works on a hint that was never built too: the state is stored and the missing widgets are
// skipped.
void SkillHint::Show(const State& state) {
    // The old state is kept so the icon and key texts are set only when they change. Build starts
    // both empty, as the default state does.
    const State was = state_;
    state_ = state;
    state_.charge = std::clamp(state.charge, 0.0f, 1.0f);
    if (gauge_) gauge_->fillAmount = state_.charge;
    // The word follows the ready flag, not the charge: a charge of 1 without the flag reads 100%.
    // Otherwise the share is rounded, so 0.426 reads 43%.
    if (ratio_) ratio_->SetText(state_.ready ? "Ready" : fmt::format("{0}%", static_cast<int>(std::lround(state_.charge * 100.0f))));
    if (glow_) glow_->active = state_.ready;
    if (icon_ && state_.icon != was.icon) icon_->SetText(state_.icon);
    if (icon_) icon_->style.color = state_.ready ? style::kText : style::kTextSecondary;
    if (key_ && state_.key != was.key) key_->SetText(state_.key);
}

}  // namespace Velkor
