#pragma once

#include "engine/input/input_event.h"
#include "presentation/match/game_screen.h"

#include <functional>
#include <vector>

namespace engine {
class Application;
class RenderDevice;
}  // namespace engine

namespace Velkor {

// One person's session on a device, a frame at a time: each frame's device events go to the
// interface first and what it leaves to the person's controls, then the application runs the
// frame and the screen draws it. Whatever feeds the events (a window, a recording, a test) gets
// the same game from the same events and frame lengths.
class PlaySession {
public:
    PlaySession(engine::Application& app, engine::RenderDevice& device, glm::ivec2 size);

    // Runs one frame of `deltaTime` seconds. `advance` runs the application's frame (by default
    // its Tick); a match started on its own passes the match's own step.
    void Frame(float deltaTime, const std::vector<engine::InputEvent>& events, const std::function<void(float)>& advance = {});

    GameScreen& screen() { return screen_; }
    // The window asked to close, or the back key fell through every screen.
    bool quitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }
    // Asked when the back key reaches the game (no widget took it); by default the screens' back
    // key (the front window, the match menu, the quit question), and quitting when none runs.
    std::function<void()> onBackKey;
    // Told when the platform's text input is to go on (a text field has the focus, at `min`..`max`
    // in drawable pixels) or off; once per change.
    std::function<void(bool on, glm::vec2 min, glm::vec2 max)> onTextInput;
    bool textInputOn() const { return textInput_; }
    // The events of the last frame that the interface left to the game.
    const std::vector<engine::InputEvent>& gameEvents() const { return gameEvents_; }

private:
    engine::Application* app_;
    GameScreen screen_;
    std::vector<engine::InputEvent> gameEvents_;
    bool quit_ = false;
    bool textInput_ = false;
    glm::vec2 textArea_{0.0f};
};

}  // namespace Velkor
