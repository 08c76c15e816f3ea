/*
 * Sorts one frame's device events and then runs that frame. Quit and resize are dealt with here,
 * the interface has the next choice, then the back key, and the remainder is fed to the controls.
 * All of this comes before the application advances, so the step already sees this frame's input.
 */
#include "presentation/match/play_session.h"

#include "controls/device_input.h"
#include "engine/loop/application.h"
#include "engine/ui/widget.h"
#include "screens/dialogs/escape_key.h"

namespace Velkor {
PlaySession::PlaySession(engine::Application& app, engine::RenderDevice& device, glm::ivec2 size)
    : app_(&app), screen_(app, device, size) {}

void PlaySession::Frame(float deltaTime, const std::vector<engine::InputEvent>& events, const std::function<void(float)>& advance) {
    engine::Application::Scope scope(*app_);
    gameEvents_.clear();
    for (const auto& e : events) {
        using T = engine::InputEvent::Type;
        if (e.type == T::Quit) {
            quit_ = true;
            continue;
        }
        if (e.type == T::WindowResized) {
            screen_.Resize(glm::ivec2(e.position));
            continue;
        }
        // An event the interface takes ends here: neither the back key nor the controls see it.
        if (screen_.ui().HandleEvent(e)) continue;
        if (IsBackKey(e)) {
            if (onBackKey)
                onBackKey();
            else if (!HandleBackKey())
                quit_ = true;
            continue;
        }
        gameEvents_.push_back(e);
    }
    // What the interface left is the controls' to read this frame.
    if (auto* devices = DeviceInput::Current()) devices->Feed(gameEvents_);
    screen_.ui().Update(deltaTime);
    // Text input only while a field wants it: on, a desktop's keys would also arrive as text.
    const engine::ui::Widget* field = screen_.ui().TextTarget();
    const glm::vec2 at = field ? field->computedRect().min : glm::vec2(0.0f);
    // A field that keeps the focus but moves, as when its list scrolls, is reported again, since
    // the platform is told where the text goes.
    if (bool(field) != textInput_ || (field && at != textArea_)) {
        textInput_ = field != nullptr;
        textArea_ = at;
        if (onTextInput) onTextInput(textInput_, at, field ? field->computedRect().max : at);
    }
    if (advance)
        advance(deltaTime);
    else
        app_->Tick(deltaTime);
}

}  // namespace Velkor
