#pragma once

#include "core/types/game_enums.h"
#include "engine/scene/component.h"
#include "view/hud/hud_part.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <vector>

namespace Velkor {

class GameManagerView;
class ShapeIcon;

// The versus intro of the team modes: each pilot's picture and name, coloured by side.
class IntroVSUI : public engine::Component {
public:
    struct IntroVSPlayer {
        HudPart entry;
        HudText displayName;
        glm::vec4 nameColor{1.0f};  // the template's until SetUp colours it
        ShapeIcon* pilotImage = nullptr;
        CharacterId pilot = CharacterId::None;
        Team team = Team::None;
    };

    HudPart panel;
    std::vector<IntroVSPlayer> players;

    // Fills the entries in the order of the match's pilot views.
    void SetUp(const GameManagerView& game);
    void SetActive(bool on) { panel.SetActive(on); }

    // Where the entries sit in the panel, in reference pixels.
    static constexpr float kEntryInset = 24.0f, kEntryTop = 96.0f, kEntryStep = 84.0f;

private:
    void Arrange(std::size_t filled);
};

}  // namespace Velkor
