/*
 * Builds the controls window and turns key and button presses into bindings. Clicking a binding
 * records its action, marks its button as listening and gives it the focus; that button then hands
 * the next press back to the window, which stops listening, binds the press or sets a notice,
 * stores the bindings and redraws. The recorded action and the buttons' listening flags describe
 * one state, so they are set and cleared together. Labels are always rebuilt from the current
 * bindings, not edited in place.
 */
#include "screens/dialogs/controls_ui.h"

#include "core/analytics/analytics.h"
#include "engine/io/preferences.h"
#include "engine/ui/ui_root.h"
#include "screens/kit/glyphs.h"
#include "screens/kit/screen_hooks.h"
#include "screens/kit/widgets.h"

#include <algorithm>

namespace Velkor {

using namespace engine::ui;

namespace {

constexpr float kTop = 80.0f;
constexpr float kRowStride = 56.0f;
// The input types in the switch's order.
constexpr InputType kInputTypes[] = {InputType::Mouse, InputType::Keyboard, InputType::Controller, InputType::VirtualJoystick};

// Places a row by index, counted from the top: index 2 starts at 80 + 56 * 2 = 192. Rows are 48
// high, which leaves a gap of 8. The label stops 200 short of the right edge, where the caller
// puts its control.
Widget& Row(Widget& window, const std::string& name, const std::string& label, int index) {
    auto& row = window.Add<Widget>(name);
    row.rect = {{0, 0}, {1, 0}, {0.5f, 0}, {0, kTop + kRowStride * float(index)}, {-64, 48}};
    Kit::Label(row, "label", label, Kit::Span({0, 0}, {1, 1}, {0, 0, 200, 0}));
    return row;
}

}  // namespace

// Hands one fresh press to onBound and reports it as taken. The callback is expected to end the
// listening, as this method leaves the flag alone. A held key's repeats are not bound, so the key
// that was already down when listening began cannot bind itself.
bool BindingButton::OnKey(const engine::InputEvent& e) {
    using T = engine::InputEvent::Type;
    if (!listening) return false;
    if ((e.type == T::KeyDown && !e.repeat) || e.type == T::PadButtonDown) {
        if (onBound) onBound(e);
        return true;
    }
    // Nothing else reaches the window while it listens (no focus moves, no text).
    return e.type != T::PadAxisMoved;
}

void ControlsUI::OnAwake() {
    auto* window = frame.BuildFrame(layerWidget_, {620, 680});
    // Without an interface there is no window, so the widget pointers stay null. The handlers then
    // work on the state members alone, which is why they test the pointers.
    if (!window) return;
    Kit::Label(*window, "title", std::string(Glyphs::kGamepad) + "  Controls", Kit::Span({0, 0}, {1, 0}, {32, 16, 32, -64}), style::kHeading,
               true, HAlign::Center);
    auto& type = Row(*window, "input type", "Play with", 0);
    inputTypeSwitch = &type.Add<StateSwitch>("input type switch", std::vector<std::string>{"Mouse", "Keys", "Pad", "Touch"});
    inputTypeSwitch->rect = RectTransform::At({1, 0.5f}, {0, 0}, {356, 44});
    inputTypeSwitch->onValueChanged.Subscribe([this](int i) { OnInputTypeChanged(i); });
    auto& device = Row(*window, "device", "Buttons of", 1);
    deviceSwitch = &device.Add<StateSwitch>("device switch",
                                            std::vector<std::string>{std::string(Glyphs::kKeyboard) + " Keyboard", std::string(Glyphs::kGamepad) + " Pad"});
    deviceSwitch->rect = RectTransform::At({1, 0.5f}, {0, 0}, {356, 44});
    deviceSwitch->onValueChanged.Subscribe([this](int i) { OnDeviceChanged(i); });
    for (std::size_t i = 0; i < kControlActionCount; ++i) {
        const auto action = static_cast<ControlAction>(i);
        // Rows 0 and 1 hold the two switches, so actions start at row 2.
        auto& row = Row(*window, engine::EnumToString(action), ControlActionLabel(action), 2 + int(i));
        auto& button = row.Add<BindingButton>("binding", "");
        button.rect = RectTransform::At({1, 0.5f}, {0, 0}, {230, 44});
        button.label().rect = RectTransform::Stretch({8, 0, 8, 0});
        button.label().bold = true;
        button.AsSecondary();
        button.onClick.Subscribe([this, action] { OnClickBinding(action); });
        // The callback carries no action: the window looks it up in listeningTo, which the click
        // has set.
        button.onBound = [this](const engine::InputEvent& e) { OnBindingPressed(e); };
        bindingButtons[i] = &button;
    }
    // Sits at row 8, 80 + 56 * 8 = 528 down, so there is room for six actions above it; a seventh
    // would land on the notice.
    notice = &Kit::Label(*window, "notice", "", {{0, 0}, {1, 0}, {0.5f, 0}, {0, kTop + kRowStride * 8.0f}, {-64, 40}}, style::kLabel, false,
                         HAlign::Center);
    notice->style.color = style::kWarning;
    resetButton = &Kit::SecondaryButton(*window, "reset", "Reset", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {-150, -28}, {260, 60}});
    resetButton->onClick.Subscribe([this] { OnClickReset(); });
    okButton = &Kit::PrimaryButton(*window, "ok", "OK", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {150, -28}, {260, 60}});
    okButton->onClick.Subscribe([this] { OnClickOK(); });
    firstFocus = okButton;
}

// Brings the window up to date at each showing, so a notice or a half-made rebinding from last
// time does not return. The result true lets the base class reveal the window.
engine::Task<bool> ControlsUI::OnShow(NoArgs) {
    Analytics::SetCurrentScreen("screen_controls");
    const int stored = engine::Preferences::Shared().GetInt("InputType", static_cast<int>(InputType::Mouse));
    inputType = InputType::Mouse;
    // The stored number counts only if it matches a listed type; anything else leaves the mouse.
    for (InputType t : kInputTypes)
        if (static_cast<int>(t) == stored) inputType = t;
    const auto at = std::find(std::begin(kInputTypes), std::end(kInputTypes), inputType) - std::begin(kInputTypes);
    if (inputTypeSwitch) inputTypeSwitch->SetIndex(int(at), false);
    noticeText.clear();
    StopListening();
    Refresh();
    co_return true;
}

// Shows one device's bindings at a time, the controller's or the keyboard's. The row being
// listened to shows a prompt in place of its binding.
void ControlsUI::Refresh() {
    const auto& b = ControlBindings::Current();
    for (std::size_t i = 0; i < kControlActionCount; ++i) {
        const auto action = static_cast<ControlAction>(i);
        std::string label = controller ? PadLabel(b.PadFor(action)) : KeyLabel(b.KeyFor(action));
        if (listeningTo == action) label = controller ? "Press a button" : "Press a key";
        if (bindingButtons[i]) bindingButtons[i]->label().SetText(label);
    }
    if (deviceSwitch) deviceSwitch->SetIndex(controller ? 1 : 0, false);
    Kit::SetText(notice, noticeText);
}

// Clears every button rather than just the recorded one, so no button can go on swallowing keys.
void ControlsUI::StopListening() {
    listeningTo.reset();
    for (auto* button : bindingButtons)
        if (button) button->listening = false;
}

void ControlsUI::OnInputTypeChanged(int index) {
    // The switch position indexes the list, and the clamp keeps it in bounds: an index of 7
    // becomes 3, the last entry.
    inputType = kInputTypes[std::clamp(index, 0, int(std::size(kInputTypes)) - 1)];
    engine::Preferences::Shared().SetInt("InputType", static_cast<int>(inputType));
    if (Hooks().inputType) Hooks().inputType(inputType);
}

void ControlsUI::OnDeviceChanged(int index) {
    controller = index == 1;
    // The prompt names one device, so changing device drops a rebinding in progress.
    StopListening();
    noticeText.clear();
    Refresh();
}

void ControlsUI::OnClickBinding(ControlAction action) {
    if (!showing()) return;
    PlaySfx("SFX_Click");
    // Ends any earlier wait first, so at most one button listens.
    StopListening();
    listeningTo = action;
    noticeText.clear();
    if (auto* button = bindingButtons[static_cast<std::size_t>(action)]) {
        button->listening = true;
        // A click leaves the focus where it was: the next key must reach this button.
        if (auto* ui = button->ui()) ui->SetFocus(button, true);
    }
    Refresh();
}

void ControlsUI::OnBindingPressed(const engine::InputEvent& e) {
    using T = engine::InputEvent::Type;
    if (!listeningTo) return;
    // Copied before StopListening, which empties listeningTo.
    const ControlAction action = *listeningTo;
    // Escape and the east button cancel whichever device is shown, so neither can be bound here.
    const bool cancel = (e.type == T::KeyDown && e.key == engine::Key::Escape) || (e.type == T::PadButtonDown && e.padButton == engine::PadButton::East);
    StopListening();
    auto& b = ControlBindings::Current();
    if (cancel) {
        noticeText.clear();
    } else if (e.type == T::KeyDown && !controller) {
        // An empty refusal means the key is free to bind; otherwise the text becomes the notice
        // and the old binding stays.
        noticeText = b.KeyRefusal(action, e.key);
        if (noticeText.empty()) b.BindKey(action, e.key);
    } else if (e.type == T::PadButtonDown && controller) {
        noticeText = b.PadRefusal(action, e.padButton);
        if (noticeText.empty()) b.BindPad(action, e.padButton);
    } else {
        // The press came from the device not shown. Listening has already ended, so the player
        // must click the binding again.
        noticeText = controller ? "Press a button on the controller" : "Press a key on the keyboard";
    }
    // Also runs after a cancel or a refusal, when it stores the bindings as they were.
    b.Store(engine::Preferences::Shared());
    Refresh();
}

void ControlsUI::OnClickReset() {
    PlaySfx("SFX_Click");
    StopListening();
    // Replaces the whole set, so both devices' bindings go back to their defaults, not just those
    // shown.
    ControlBindings::Current() = ControlBindings::Defaults();
    ControlBindings::Current().Store(engine::Preferences::Shared());
    noticeText.clear();
    Refresh();
}

void ControlsUI::OnClickOK() {
    // Ignores a click when no showing is pending, so the window is not closed twice.
    if (!showing()) return;
    PlaySfx("SFX_Click");
    StopListening();
    Close(true);
}

// Back does the same as OK. Bindings are stored as they are made, so there is nothing to discard.
void ControlsUI::OnEscapeKeyPressed(EscapeKeyEvent& event) {
    if (event.Take()) OnClickOK();
}

}  // namespace Velkor
