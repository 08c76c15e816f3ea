/*
 * Builds the tutorial's step panels and controls how they show, fade and take input.
 * MakeTutorialPanels makes one entry per step from the wording in TutorialStepText, all hidden,
 * and the caller then works them through SetUsable, SetTitle and FadeTo. Each panel keeps its own
 * title, alpha and flags beside its widget, so the state stays readable when there is no UI.
 * TutorialTopFor and PlaceTutorialPanels fit the panels and the skip button to the screen size.
 */
#include "tutorial/tutorial_panels.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/style.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_root.h"

namespace Velkor {
namespace {

namespace ui = engine::ui;
namespace style = engine::ui::style;
using ui::RectTransform;

constexpr float kWidth = 640.0f;
constexpr float kTop = 112.0f;  // below the score bar
// The HUD's top bar: its row, and the bolt counter at its left end.
constexpr float kBarTop = 24.0f;
constexpr float kBarRow = 56.0f;
// The left margin plus 140 units for the counter; TutorialTopFor starts the skip button one gap to
// the right of this.
constexpr float kCounterRight = style::kMargin + 140.0f;
constexpr float kGap = 16.0f;
constexpr glm::vec2 kSkip{220.0f, 56.0f};
// Half the score's width in the bar's middle, with room to spare.
constexpr float kScoreHalf = 140.0f;

// The same sentence for each way of steering: the sticks on a touch screen; the mouse, with the keys
// and a controller alongside, on a desktop.
std::string By(InputType type, const char* sticks, const char* mouse) { return type == InputType::VirtualJoystick ? sticks : mouse; }

}  // namespace

// The panel's own flags change even without a widget. They can differ from the widget's: a panel
// with no button reports blocksPointer while its widget lets presses through.
void StepPanel::SetUsable(bool on) {
    interactable = blocksPointer = on;
    if (!widget) return;
    widget->interactable = on;
    // Only a panel with a button keeps the pointer: a press anywhere else is the person's capture.
    widget->blocksPointer = on && button;
    // Its button has the focus, shown, so Enter, Space or (A) presses it as a click does.
    if (auto* ui = button ? button->ui() : nullptr) {
        // Focus is given up only if this button still holds it, so switching off an old panel does
        // not take it from another one.
        if (on) ui->SetFocus(button, true);
        else if (ui->focused() == button) ui->SetFocus(nullptr, false);
    }
}

void StepPanel::SetTitle(const std::string& text) {
    title = text;
    if (titleText) titleText->SetText(text);
}

void StepPanel::FadeTo(float to, float seconds) {
    // Takes the final value at once, while the widget's own alpha may still be on its way there.
    alpha = to;
    if (!widget) return;
    // Switched on before the fade begins, so that a fade-in is drawn from its start.
    if (to > 0.0f) widget->active = true;
    // With no UI to run the animation, or no time for it, the end state is set directly.
    if (!widget->ui() || seconds <= 0.0f) {
        widget->alpha = to;
        widget->active = to > 0.0f;
        return;
    }
    // A panel fading out stays active until the fade ends, as switching it off sooner would cut
    // the fade short.
    widget->Fade(to, seconds, [w = widget, to] {
        if (to <= 0.0f) w->active = false;
    });
}

// Puts the skip button into the top bar if it fits between the bolt counter and the score, and
// otherwise on a row of its own with the panels moved down.
TutorialTop TutorialTopFor(glm::vec2 size) {
    const float inBar = kCounterRight + kGap;
    // The button needs kMargin + 156 + 220 + 16 units left of the score, which begins 140 before
    // the middle, so the bar is used from a width of 1064 + 2 * kMargin.
    if (inBar + kSkip.x + kGap <= size.x * 0.5f - kScoreHalf) return {RectTransform::At({0, 0}, {inBar, kBarTop}, kSkip), kTop};
    // The lower row starts at 24 + 56 + 16 = 96, which puts the panels at 96 + 56 + 16 = 168
    // instead of 112.
    const float below = kBarTop + kBarRow + kGap;
    return {RectTransform::At({0, 0}, {style::kMargin, below}, kSkip), below + kSkip.y + kGap};
}

// Moves only the vertical position and passes over panels without a widget.
void PlaceTutorialPanels(StepMap& map, float top) {
    for (auto& [step, panel] : map)
        if (panel.widget) panel.widget->rect.anchoredPosition.y = top;
}

// An empty third text means the panel gets no button, so the step has to be ended by something
// else. A step not listed gets three empty texts.
StepText TutorialStepText(TutorialStep step, InputType t) {
    using S = TutorialStep;
    switch (step) {
        case S::Welcome: return {"Welcome, pilot!", "Catch the ball and shoot it at your rivals.", "Next"};
        case S::Welcome2: return {"This is your ship", "The white ring under it is how you find it.", ""};
        case S::CollectScraps1: return {"Scraps ahead", "Scraps are lying about the arena.", ""};
        case S::CollectScraps2:
            return {"Collect the scraps", By(t, "Drag the left stick to fly over them.", "Point the mouse or use WASD to fly over them."), ""};
        case S::ScrapCollected: return {"All collected!", "Well flown. Now the ball.", ""};
        case S::ShootMove:
            return {"Fly to the ball", By(t, "Drag the left stick to follow the line.", "Point the mouse, or use WASD or the left stick, to follow the line."), ""};
        case S::ShootCapture1:
            return {"Catch it", By(t, "Hold the right stick while the ball is close.", "Hold the left button, Space or (A) while the ball is close."), ""};
        case S::ShootCapture2: return {"It's yours", "While you hold on, the ball stays with your ship.", ""};
        case S::ShootRelease:
            return {"Shoot the target",
                    By(t, "Drag the right stick towards the ship and let go.", "Aim at the ship with the mouse or keys, then let go of the button."), ""};
        case S::ShootReleaseTryAgain:
            return {"Missed - try again",
                    By(t, "Point the right stick straight at the ship before you let go.", "Aim straight at the ship before you let go."), ""};
        case S::ShootEnemy2: return {"Three more", "Shoot down every ship.", ""};
        case S::Ready: return {"Target destroyed!", "Now a real opponent. Shoot it down to win.", "Let's play"};
        case S::CountDown: return {"Get ready", "The match starts in a moment.", ""};
        case S::PlayMove: return {"Go for the ball", By(t, "Drag the left stick to reach it first.", "Steer with the mouse or keys to reach it first."), ""};
        case S::PlayShoot:
            return {"Catch it", By(t, "Hold the right stick now.", "Hold the left button, Space or (A) now."), ""};
        case S::Play: return {"Shoot it down", "Hit the enemy ship with the ball.", ""};
        case S::PlayEnemyCapture: return {"Watch out", "The enemy has the ball. Keep moving!", ""};
        case S::PlayWatchOut:
            return {"Incoming!", By(t, "Hold the right stick to catch the ball.", "Hold the button to catch the ball."), ""};
        case S::AskName: return {"Who are you?", "Pick the name other pilots will see.", ""};
        // TutorialManager replaces this title with the final score on entry if it has a match
        // view.
        case S::Completed: return {"You won!", "You shot the rival down. That's the whole tutorial.", ""};
        case S::End: return {"Unlocked", "A new ship and a new mode are yours.", ""};
        default: return {};
    }
}

StepMap MakeTutorialPanels(ui::Widget* parent, InputType inputType, const std::function<void(TutorialStep)>& onButton) {
    StepMap map;
    // Relies on the enum's order: a step numbered after PlayShoot gets no panel, and
    // TutorialManager::SetStep refuses a step without one.
    for (int v = 1; v <= static_cast<int>(TutorialStep::PlayShoot); ++v) {
        const auto step = static_cast<TutorialStep>(v);
        const StepText text = TutorialStepText(step, inputType);
        // The entry is made before the check for a parent, so a headless run has its steps too,
        // with a title and no widget.
        StepPanel& panel = map[step];
        panel.title = text.title;
        if (!parent) continue;
        const bool hasButton = !text.button.empty();
        auto& box = parent->Add<ui::Image>("tutorial " + engine::EnumToString(step));
        box.AsPanel();
        // The body text ends at 76 + 64 = 140, so 156 leaves 16 below it. With a button the height
        // is 228: the button is 60 high and 24 from the bottom, so it starts at 144, just under
        // the text.
        box.rect = RectTransform::At({0.5f, 0.0f}, {0.0f, kTop}, {kWidth, hasButton ? 228.0f : 156.0f});
        box.rect.pivot = {0.5f, 0.0f};
        auto& title = box.Add<ui::Text>("title", text.title);
        // Stretched across the box and 48 narrower, which leaves 24 on either side.
        title.rect = {{0, 0}, {1, 0}, {0.5f, 0.0f}, {0, 20}, {-48, 52}};
        title.fontSize = style::kHeading;
        title.bold = true;
        title.style.hAlign = ui::HAlign::Center;
        panel.titleText = &title;
        auto& body = box.Add<ui::Text>("body", text.body);
        body.rect = {{0, 0}, {1, 0}, {0.5f, 0.0f}, {0, 76}, {-48, 64}};
        body.style.color = style::kText;
        body.style.hAlign = ui::HAlign::Center;
        body.style.wrap = true;
        if (hasButton) {
            auto& button = box.Add<ui::Button>("button", text.button);
            button.AsPrimary();
            button.rect = RectTransform::At({0.5f, 1.0f}, {0.0f, -24.0f}, {240, 60});
            button.rect.pivot = {0.5f, 1.0f};
            // The callback is copied into the handler, so it may be called long after this
            // function has returned.
            button.onClick.Subscribe([onButton, step] {
                if (onButton) onButton(step);
            });
            panel.button = &button;
        }
        panel.widget = &box;
        box.alpha = 0.0f;
        box.active = false;
        // Comes after widget and button are set, because SetUsable passes its flags on only to a
        // widget the panel already has.
        panel.SetUsable(false);
    }
    return map;
}

}  // namespace Velkor
