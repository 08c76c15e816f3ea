#pragma once

#include "arbiter/records/game_room_data.h"
#include "core/types/game_enums.h"
#include "engine/render/canvas.h"
#include "engine/scene/component.h"
#include "view/look/arena_look.h"
#include "view/player/head_label_layout.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class FontAtlas;
class SoundPlayer;
}  // namespace engine

namespace Velkor {

class BallView;
class CameraShaker;
class IntroCameraController;
class PlayerView;

// The part of the match view that puts a room on screen: it makes a pilot view for every seat that
// has published itself, the ball view and the camera, hands each new room event to the views once,
// in order, and drives the pilot views every frame. It only reads the room.
class MatchViewHost : public engine::Component {
public:
    // Where the room comes from; by default the running arbiter's latest room.
    std::function<std::shared_ptr<GameRoomData>()> roomSource;
    // The person's seat on this device; empty on a device that only watches. Taken from the
    // arbiter's seat when not given.
    std::string userUid;
    ArenaLayout layout;
    engine::FontAtlas* font = nullptr;  // none: labels are laid out but not drawn
    engine::TextureHandle fontTexture;
    std::function<void(float seconds, float intensity)> vibrate;
    engine::SoundPlayer* sound = nullptr;  // none: silent
    glm::ivec2 screen{1280, 720};
    int graphicQuality = 2;                         // the stored preference
    std::function<void(int level)> postProcessing;  // the device's switch
    bool playIntro = true;                          // the camera flight when the count-down starts

    PlayerView* userPlayerView = nullptr;
    BallView* ballView = nullptr;
    CameraShaker* cameraShaker = nullptr;
    engine::GameObject* cameraObject = nullptr;
    IntroCameraController* intro = nullptr;
    Team lastGoalTeamId = Team::None;

    GameState gameState() const { return gameState_; }
    const std::vector<PlayerView*>& playerViews() const { return views_; }
    PlayerView* GetPlayerView(const std::string& uid) const;
    std::shared_ptr<PlayerData> SeatOf(const std::string& uid) const;
    std::size_t handledEvents() const { return handled_; }

    void ShakeCamera(float stress);
    void PlaySound(const std::string& clip);
    void Vibrate(float seconds, float intensity) {
        if (vibrate) vibrate(seconds, intensity);
    }

    void Awake() override;
    void LateUpdate() override;

private:
    void HandleEvent(const GameEventData& event);
    PlayerView* MakePlayerView(const PlayerData& seat, int seatIndex);
    void MakeBallView();
    void MakeCamera();

    std::shared_ptr<GameRoomData> room_;
    std::vector<PlayerView*> views_;
    HeadLabelLayout headLabels_;
    std::size_t handled_ = 0;
    bool introPlayed_ = false;
    GameState gameState_ = GameState::None;
};

}  // namespace Velkor
