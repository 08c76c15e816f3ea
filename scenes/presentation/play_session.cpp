/*
 * Runs one frame of the game for a person: input events go first to quit and resize, then to the
 * interface, then to the back key. What none of them takes is fed to the device's controls, and
 * only then do the interface and the match move on.
 */
#include "scenes/presentation/play_session.h"

#include "engine/loop/application.h"
#include "input/device_input.h"
#include "ui/dialogs/escape_key.h"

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
        // The interface comes before the back key, so a key press it takes neither calls onBackKey
        // nor quits.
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
    if (advance)
        advance(deltaTime);
    else
        app_->Tick(deltaTime);
}

}  // namespace Velkor
