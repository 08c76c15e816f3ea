#pragma once

#include "core/types/game_enums.h"
#include "core/types/input_type.h"
#include "engine/render/canvas.h"

#include <glm/glm.hpp>

#include <functional>

namespace engine {
class FontAtlas;
class RenderDevice;
class SoundPlayer;
}  // namespace engine

namespace Velkor {

class GameManagerView;

// What a device that shows the game gives its scenes: where to draw, the sound, the rumble, and
// how the person steers. A headless run has none, and its scenes are the simulation alone.
struct Presentation {
    engine::RenderDevice* device = nullptr;
    engine::FontAtlas* labelFont = nullptr;  // the pilots' name labels
    engine::TextureHandle labelFontTexture;
    engine::SoundPlayer* sound = nullptr;  // none: silent
    std::function<void(float seconds, float intensity)> vibrate;
    std::function<void(int level)> postProcessing;
    glm::ivec2 screen{1280, 720};
    InputType inputType = InputType::Mouse;
    bool playIntro = true;
    // A match started on its own (not from the main menu) ends in the HUD's summary, whose two
    // buttons call these; empty: the result screens and back to the main menu.
    std::function<void()> onPlayAgain;
    std::function<void()> onQuit;
    // Told when a match's result screens show (after the match view applied the result), with
    // that view: a device that reports matches to whoever drives it (the browser's page).
    std::function<void(const GameManagerView&)> onResultShown;
};

// The current application's; null when nothing is shown.
Presentation* CurrentPresentation();
void SetCurrentPresentation(Presentation* presentation);

// The view side of a match scene: the match view, its HUD and the person's controls. `configure`
// sees the match view before it wakes (a bench or a test gives it its own room).
GameManagerView* BuildMatchView(GameMode mode, const Presentation& presentation,
                                const std::function<void(GameManagerView&)>& configure = {});

}  // namespace Velkor
