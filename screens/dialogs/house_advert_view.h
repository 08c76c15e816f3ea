#pragma once

#include "engine/scene/component.h"

#include <string>

namespace engine::ui {
class Text;
class Widget;
}  // namespace engine::ui

namespace Velkor {

// The house advert on screen for as long as the rewarded video plays: a desktop has no advert
// network's player, so the game draws its own, with the seconds left until the reward.
class HouseAdvertView : public engine::Component {
public:
    engine::ui::Widget* panel = nullptr;
    engine::ui::Text* countdown = nullptr;
    bool shown = false;
    int secondsLeft = 0;

    // "Reward in 4 s", and "Reward earned" at the end.
    static std::string CountdownText(int secondsLeft);

    void Awake() override;
    void Update() override;

private:
    double elapsed_ = 0.0;
};

}  // namespace Velkor
