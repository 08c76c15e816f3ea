#pragma once

#include "engine/scene/component.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class SoundPlayer;
}  // namespace engine

namespace Velkor {

class GameManagerView;

// A trigger volume in the arena the person is led to: the first body of `targetTag` that enters it
// reaches it, once.
class TutorialTarget : public engine::Component {
public:
    std::string targetTag;
    engine::GameObject* indicator = nullptr;
    float destorySelfAfter = -1.0f;  // seconds; negative: it stays
    std::vector<std::function<void()>> onReached;

    bool reached() const { return reached_; }
    // What a body of the right tag entering does; also for a scene that reaches it by other means.
    void Reach();

    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool reached_ = false;
};

// The marker at the ball's start: a green burst and a chime when the ship gets there.
class TutorialBall : public engine::Component {
public:
    engine::SoundPlayer* sound = nullptr;
    bool reached = false;
    void OnReached();
};

// One scrap pick-up, spinning until it is collected; then its bolts fly into the ship.
class TutorialScraps : public engine::Component {
public:
    engine::GameObject* boltParent = nullptr;
    engine::SoundPlayer* sound = nullptr;
    std::function<glm::vec3()> ship;  // where the bolts fly; none: they just go
    bool reached = false;
    float flight = 0.0f;  // 0 at the pick-up, 1 in the ship

    void OnReached();
    void Update() override;

    static constexpr float kFlightSeconds = 0.6f;  // well inside the second the pick-up lingers
};

// A practice ship: when the ball hits it, it blows up like a pilot does.
class TutorialShip : public engine::Component {
public:
    GameManagerView* gameManagerView = nullptr;
    void onReach();
};

}  // namespace Velkor
