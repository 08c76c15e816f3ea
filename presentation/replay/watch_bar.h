#pragma once

#include "engine/scene/component.h"

#include <functional>
#include <memory>
#include <string>

namespace engine::ui {
class Button;
class Slider;
class Text;
class Widget;
}  // namespace engine::ui

namespace Velkor {

class GameManagerView;
class ReplayPlayer;

// The controls of a watched replay, along the bottom of the match: play and pause, the speed, the
// time bar (dragged, or stepped with left and right in focus), the match's goals and kills one by
// one, and where the camera looks. Buttons and bar take the pointer, the keys and a controller's
// pad alike, as every screen's do.
class WatchBar : public engine::Component {
public:
    std::shared_ptr<ReplayPlayer> player;
    GameManagerView* view = nullptr;
    // Leaves the replay; by default for the list of replays.
    std::function<void()> onBack;

    void Start() override;
    void Update() override;

    // What the buttons do, for the keys and tests alike.
    void TogglePause();
    void ChangeSpeed(int steps);      // along x0.25, x0.5, x1, x2, x4
    void JumpToEvent(int direction);  // the next (1) or previous (-1) goal or kill
    void NextCamera();                // the whole arena, then each pilot in seat order
    void Seek(double seconds);

    // The camera's subject as the bar names it: "Whole arena" or a pilot's name.
    std::string CameraName() const;

private:
    void Build(engine::ui::Widget& root);
    void Refresh();

    engine::ui::Button* playButton_ = nullptr;
    engine::ui::Text* timeText_ = nullptr;
    engine::ui::Text* speedText_ = nullptr;
    engine::ui::Slider* timeBar_ = nullptr;
    engine::ui::Button* cameraButton_ = nullptr;
    double pendingRewatch_ = -1.0;  // real seconds since a seek back in time, until the scene is built again
};

// Whether the match scene being built is only watched.
bool IsWatchedMatch();
// The bar over a watched match's view, in the view's scene.
WatchBar* AddWatchBar(GameManagerView& view, std::shared_ptr<ReplayPlayer> player);

}  // namespace Velkor
