/*
 * Builds the shared widgets of the screens: each helper adds a child to the given parent, sets its
 * rect and look, and returns a reference for further changes while the parent keeps the widget.
 * Responsive hooks into the layout pass to let a screen move its children before they are placed.
 * The rect helpers measure from the parent's top-left corner with y growing downwards.
 */
#include "screens/kit/widgets.h"

#include "engine/ui/icons.h"
#include "engine/ui/ui_root.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Velkor::Kit {

using namespace engine::ui;

void Responsive::ArrangeChildren() {
    const glm::vec2 size = computedRect().size();
    // A square counts as landscape. The stored value starts at -1, which equals neither
    // orientation, so the first layout always arranges.
    const int portrait = size.y > size.x ? 1 : 0;
    if (portrait != portrait_) {
        portrait_ = portrait;
        if (arrange_) arrange_(portrait == 1);
    }
    // Runs after the orientation callback, so where both place the same child this one has the
    // last word.
    if (arrangeToSize_ && size != size_) {
        size_ = size;
        // The computed size is in screen pixels while rects are given in reference pixels: 1920
        // wide at a scale of 1.5 is passed on as 1280. Without a root or a valid scale the size is
        // passed unchanged.
        const float scale = ui() && ui()->scale() > 0.0f ? ui()->scale() : 1.0f;
        arrangeToSize_(size / scale);
    }
    // Comes last, so the children are laid out in this same pass with the rects the callbacks have
    // just set.
    Widget::ArrangeChildren();
}

RectTransform TopLeft(float x, float y, float w, float h) { return {{0, 0}, {0, 0}, {0, 0}, {x, y}, {w, h}}; }

RectTransform TopCentre(float y, float w, float h) { return {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, y}, {w, h}}; }

ShipColumns LandscapeShipColumns(float width, float margin) {
    constexpr float kGap = 12.0f;
    const float room = width - 2.0f * margin - 2.0f * kGap;
    // The middle column gets what two full side columns leave, within 300 to 440. Width 1200 with
    // margin 24 has room 1128, giving a middle of 368 and sides of 380. Width 1100 has room 1028:
    // the middle stops at 300 and the sides shrink to 364.
    const float middle = std::clamp(room - 2.0f * 380.0f, 300.0f, 440.0f);
    return {middle, std::min(380.0f, (room - middle) * 0.5f)};
}

RectTransform Span(glm::vec2 anchorMin, glm::vec2 anchorMax, Insets insets) {
    // Stretch turns the insets into offsets; only the anchors are then replaced, so the insets
    // count from the anchored edges instead of the parent's.
    RectTransform t = RectTransform::Stretch(insets);
    t.anchorMin = anchorMin;
    t.anchorMax = anchorMax;
    return t;
}

Image& Panel(Widget& parent, const std::string& name, const RectTransform& rect) {
    auto& panel = parent.Add<Image>(name);
    panel.AsPanel();
    panel.rect = rect;
    return panel;
}

Text& Label(Widget& parent, const std::string& name, const std::string& text, const RectTransform& rect, float size,
            bool bold, HAlign align) {
    auto& label = parent.Add<Text>(name, text);
    label.rect = rect;
    label.fontSize = size;
    label.bold = bold;
    label.style.hAlign = align;
    return label;
}

namespace {
Button& MakeButton(Widget& parent, const std::string& name, const std::string& label, const RectTransform& rect) {
    auto& button = parent.Add<Button>(name, label);
    button.rect = rect;
    button.label().rect = RectTransform::Stretch({8, 0, 8, 0});
    button.label().bold = true;
    return button;
}
}  // namespace

Button& PrimaryButton(Widget& parent, const std::string& name, const std::string& label, const RectTransform& rect) {
    auto& b = MakeButton(parent, name, label, rect);
    b.AsPrimary();
    return b;
}

Button& SecondaryButton(Widget& parent, const std::string& name, const std::string& label, const RectTransform& rect) {
    auto& b = MakeButton(parent, name, label, rect);
    b.AsSecondary();
    return b;
}

Slider& Bar(Widget& parent, const std::string& name, const RectTransform& rect, glm::vec4 fill) {
    auto& bar = parent.Add<Slider>(name);
    bar.rect = rect;
    bar.interactable = false;
    bar.showHandle = false;
    // The same colour for every look, so switching off interaction does not change how the fill
    // appears.
    bar.fillLook = {fill, fill, fill, fill};
    return bar;
}

Widget& Backdrop(Widget& parent) {
    auto& back = parent.Add<Image>("backdrop");
    // Reaches 400 beyond the parent on each side, so no bare edge shows where the parent is
    // smaller than the screen.
    back.rect = RectTransform::Stretch({-400, -400, -400, -400});
    back.color = Rgb(0x0E1622);
    auto& glow = back.Add<Image>("glow");
    glow.rect = Span({0, 0.18f}, {1, 0.82f});
    glow.color = Rgb(0x16243A);
    glow.cornerRadius = 400;
    glow.raycastTarget = false;
    // The arena's grid, faint.
    for (int i = 1; i < 24; ++i) {
        auto& v = back.Add<Image>("grid");
        // Both anchors lie on the same line, which gives no width; the insets of -1 widen it to 2.
        // The loop draws the 23 inner lines each way that make 24 cells.
        v.rect = Span({float(i) / 24.0f, 0}, {float(i) / 24.0f, 1}, {-1, 0, -1, 0});
        v.color = Rgb(0x2C3E55, 0.25f);
        v.raycastTarget = false;
        auto& h = back.Add<Image>("grid");
        h.rect = Span({0, float(i) / 24.0f}, {1, float(i) / 24.0f}, {0, -1, 0, -1});
        h.color = Rgb(0x2C3E55, 0.25f);
        h.raycastTarget = false;
    }
    return back;
}

Widget& GuideBadge(Widget& parent) {
    auto& dot = parent.Add<Image>("guide badge");
    // The dot's centre sits 6 inside the corner both ways, so with a radius of 15 it juts out 9
    // past the edges.
    dot.rect = {{1, 0}, {1, 0}, {0.5f, 0.5f}, {-6, 6}, {30, 30}};
    dot.color = style::kDanger;
    dot.cornerRadius = 15;
    dot.borderWidth = 2;
    dot.borderColor = style::kText;
    dot.raycastTarget = false;
    auto& mark = dot.Add<Text>("mark", "!");
    mark.rect = RectTransform::Stretch();
    mark.bold = true;
    mark.fontSize = 20;
    mark.style.hAlign = HAlign::Center;
    dot.active = false;
    return dot;
}

void SetText(Text* text, const std::string& value) {
    if (text) text->SetText(value);
}
void SetShown(Widget* widget, bool shown) {
    if (widget) widget->active = shown;
}
void SetUsable(Widget* widget, bool usable) {
    if (widget) widget->interactable = usable;
}
void SetBar(Slider* bar, float value) {
    if (bar) bar->SetValue(std::clamp(value, 0.0f, 1.0f), false);
}

std::string ColorTag(glm::vec4 c) {
    // The clamp keeps each channel to two hex digits, and rounding takes 0.5 to 128, written 80.
    // Alpha is not part of the tag.
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return fmt::format("<color=#{:02X}{:02X}{:02X}>", byte(c.r), byte(c.g), byte(c.b));
}

std::string Colored(const std::string& text, glm::vec4 color) { return ColorTag(color) + text + "</color>"; }

}  // namespace Velkor::Kit
