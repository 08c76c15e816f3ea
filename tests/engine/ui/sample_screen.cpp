#include "tests/engine/ui/sample_screen.h"

#include "engine/ui/icons.h"
#include "engine/ui/style.h"

#include <string>

namespace velkor::testing {

using namespace engine::ui;

namespace {

Widget& Counter(Widget& parent, const char* icon, glm::vec4 tint, const char* count) {
    auto& pill = parent.Add<Image>(std::string("counter ") + count);
    pill.AsPanel();
    pill.cornerRadius = 32;
    pill.rect.sizeDelta = {150, 56};
    auto& text = pill.Add<Text>("count", std::string("<color=#") + (tint == style::kWarning ? "F2C94C" : "56CCF2") + ">" + icon + "</color>  " + count);
    text.rect = RectTransform::Stretch({20, 0, 16, 0});
    text.bold = true;
    return pill;
}

Widget& Row(Widget& parent, const char* label) {
    auto& row = parent.Add<Widget>(label);
    row.rect.sizeDelta = {0, 48};
    auto& text = row.Add<Text>("label", label);
    text.rect = RectTransform::Stretch({0, 0, 260, 0});
    return row;
}

}  // namespace

SampleScreen BuildSampleScreen(Widget& root) {
    SampleScreen s;
    const float m = style::kMargin;

    auto& top = root.Add<Widget>("top bar");
    top.rect = {{0, 0}, {1, 0}, {0.5f, 0}, {0, 24}, {-2 * m, 56}};
    auto& counters = top.Add<LayoutGroup>("counters", LayoutGroup::Axis::Horizontal);
    counters.rect = {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {3 * 150 + 2 * 12, 0}};
    counters.spacing = 12;
    Counter(counters, icons::kStar, style::kWarning, "128");
    Counter(counters, icons::kBolt, {0, 0, 0, 0}, "2,450");
    Counter(counters, icons::kTrophy, style::kWarning, "36");
    s.settings = &top.Add<Button>("settings", icons::kCog);
    s.settings->AsSecondary();
    s.settings->rect = RectTransform::At({1, 0.5f}, {0, 0}, {56, 56});
    s.settings->label().rect = RectTransform::Stretch();
    s.settings->label().fontSize = 28;
    s.topBar = &top;
    s.blocks = {&counters, s.settings};

    auto& panel = root.Add<Image>("panel");
    panel.AsPanel();
    panel.rect = RectTransform::At({0.5f, 0.5f}, {0, 8}, {620, 520});
    s.panel = &panel;
    s.blocks.push_back(&panel);
    auto& title = panel.Add<Text>("title", "Settings");
    title.rect = {{0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {-48, 48}};
    title.fontSize = style::kHeading;
    title.bold = true;
    title.style.hAlign = HAlign::Center;

    auto& rows = panel.Add<LayoutGroup>("rows");
    rows.rect = {{0, 0}, {1, 0}, {0.5f, 0}, {0, 84}, {-64, 4 * 48 + 3 * 8}};
    rows.spacing = 8;
    auto& music = Row(rows, "Music");
    s.music = &music.Add<Toggle>("music", true);
    s.music->rect = RectTransform::At({1, 0.5f}, {0, 0}, {72, 40});
    auto& sfx = Row(rows, "Sound effects and a label too long to fit");
    sfx.Add<Toggle>("sfx", false).rect = RectTransform::At({1, 0.5f}, {0, 0}, {72, 40});
    auto& quality = Row(rows, "Graphics");
    s.quality = &quality.Add<StateSwitch>("quality", std::vector<std::string>{"Low", "Medium", "High"});
    s.quality->rect = RectTransform::At({1, 0.5f}, {0, 0}, {300, 40});
    s.quality->SetIndex(1, false);
    auto& volume = Row(rows, "Volume");
    s.volume = &volume.Add<Slider>("volume");
    s.volume->rect = RectTransform::At({1, 0.5f}, {0, 0}, {250, 32});
    s.volume->SetValue(0.7f, false);

    s.list = &panel.Add<ScrollView>("list");
    s.list->rect = {{0, 0}, {1, 0}, {0.5f, 0}, {0, 312}, {-64, 90}};
    s.list->vertical = false;
    s.list->horizontal = true;
    auto& grid = s.list->MakeContent<LayoutGroup>("tiles", LayoutGroup::Axis::Horizontal);
    grid.spacing = 10;
    const char* tileIcons[] = {icons::kGift, icons::kShield, icons::kBomb, icons::kRocket, icons::kLock, icons::kStar};
    for (int i = 0; i < 12; ++i) {
        auto& tile = grid.Add<Button>("tile " + std::to_string(i), tileIcons[i % 6]);
        tile.AsSecondary();
        tile.rect.sizeDelta = {90, 90};
        tile.label().fontSize = 36;
        if (i % 6 == 4) tile.interactable = false;  // locked: dimmed, never hidden
    }

    auto& buttons = panel.Add<LayoutGroup>("buttons", LayoutGroup::Axis::Horizontal);
    buttons.rect = {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -24}, {2 * 240 + 16, 60}};
    s.back = &buttons.Add<Button>("back", "Back");
    s.back->AsSecondary();
    s.back->rect.sizeDelta = {240, 60};
    s.play = &buttons.Add<Button>("play", std::string(icons::kPlay) + "  Play");
    s.play->rect.sizeDelta = {240, 60};

    auto& gauge = root.Add<Image>("skill");
    gauge.rect = RectTransform::At({0, 1}, {m, -m}, {104, 104});
    gauge.color = engine::ui::Rgb(0x1E2A3A, 0.9f);
    gauge.cornerRadius = 52;
    gauge.borderWidth = 3;
    gauge.borderColor = style::kPanelBorder;
    auto& sweep = gauge.Add<Image>("cool-down");
    sweep.rect = RectTransform::Stretch({6, 6, 6, 6});
    sweep.color = engine::ui::Rgb(0x56CCF2, 0.85f);
    sweep.cornerRadius = 100;
    sweep.fill = Image::Fill::Radial;
    sweep.fillAmount = 0.62f;
    auto& icon = gauge.Add<Text>("icon", icons::kBolt);
    icon.rect = RectTransform::Stretch();
    icon.fontSize = 44;
    icon.style.hAlign = HAlign::Center;
    s.gauge = &gauge;
    s.blocks.push_back(&gauge);

    auto& bar = root.Add<Widget>("trophy road");
    bar.rect = RectTransform::At({1, 1}, {-m, -m}, {280, 64});
    auto& caption = bar.Add<Text>("caption", std::string("<color=#F2C94C>") + icons::kTrophy + "</color> 120 / 300");
    caption.rect = {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 28}};
    caption.fontSize = style::kLabel;
    caption.style.hAlign = HAlign::Right;
    s.progress = &bar.Add<Slider>("progress");
    s.progress->rect = {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 24}};
    s.progress->interactable = false;
    s.progress->showHandle = false;
    s.progress->fillLook = {style::kWarning, style::kWarning, style::kWarning, style::kWarning};
    s.progress->trackLook = {style::kPanel, style::kPanel, style::kPanel, style::kPanel};
    s.progress->SetValue(0.4f, false);
    s.blocks.push_back(&bar);
    return s;
}

}  // namespace velkor::testing
