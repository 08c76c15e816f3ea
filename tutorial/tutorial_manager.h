#pragma once

#include "core/startup/singleton.h"
#include "core/types/game_enums.h"
#include "core/util/coroutine_extensions.h"
#include "profile/items/item_data.h"
#include "tutorial/tutorial_panels.h"
#include "tutorial/tutorial_step.h"
#include "tutorial/tutorial_target.h"
#include "view/hud/hud_part.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class SoundPlayer;
}  // namespace engine

namespace Velkor {

class GameManager;
class GameManagerView;
class GameUI;
class InputManager;
class TutorialTargetGuideLine;

// The first run's scripted match: walks the person through its steps, each with its own panel, the
// controls it needs and the shooting rules it sets, over the match's simulation and its view.
class TutorialManager : public Singleton<TutorialManager> {
public:
    GameManager* gameManager = nullptr;
    GameManagerView* gameManagerView = nullptr;
    GameUI* gameUI = nullptr;              // none: no HUD
    InputManager* inputManager = nullptr;  // none: no controls on screen
    StepMap stepMap;

    engine::GameObject* scrapObject = nullptr;
    std::vector<engine::Ref<TutorialTarget>> scrapTargets;  // a collected one goes after a moment
    engine::GameObject* ballIndicator = nullptr;
    glm::vec3 ballInitialPos{0.0f};
    TutorialTarget* ballTarget = nullptr;
    engine::GameObject* enemyObject = nullptr;  // the practice ship
    TutorialTarget* enemyTarget = nullptr;
    engine::GameObject* enemyObject2 = nullptr;  // more practice ships
    TutorialTargetGuideLine* tutorialTargetGuide = nullptr;
    HudPart moveGuide, captureGuide, shootGuide;
    HudPart skipButton;                    // gone once the match is won
    engine::SoundPlayer* sound = nullptr;  // none: silent

    int totalCollectedScraps = 0;
    int totalDestroyedShips = 0;
    double startTime = 0.0;
    std::int64_t startFrameCount = 0;

    // The screens around the tutorial. By default the headless thing: nothing is shown, a
    // dialog closes at once, no scene is loaded.
    std::function<void(const ItemList& items, std::function<void()> closed)> showRewards;
    std::function<void(std::function<void()> closed)> askName;
    std::function<void(const std::string& scene)> loadScene;

    TutorialStep currentStep() const { return currentStep_; }
    void SetStep(TutorialStep step);
    void SetStepWithString(const std::string& name);
    void Welcome2() { SetStep(TutorialStep::Welcome2); }
    void CollectScraps1() { SetStep(TutorialStep::CollectScraps1); }
    void CollectScraps2() { SetStep(TutorialStep::CollectScraps2); }
    void ShootMove() { SetStep(TutorialStep::ShootMove); }
    void ShootRelease() { SetStep(TutorialStep::ShootRelease); }
    void ShootCapture1() { SetStep(TutorialStep::ShootCapture1); }
    void ShootCapture2() { SetStep(TutorialStep::ShootCapture2); }
    void CountDown() { SetStep(TutorialStep::CountDown); }
    void Play() { SetStep(TutorialStep::Play); }
    void End() { SetStep(TutorialStep::End); }

    void IncCollectedScraps();
    void IncDestroyedShip();
    void OnClickSkip();
    TutorialTarget* GetClosestScrap() const;
    // Picks the quality level from the frame rate since the tutorial began; returns it.
    int AutoGraphicQuality();
    // The person's own release rule from the first capture on: whether a shot may leave now.
    bool CanReleaseShot();

    // Which sticks the current step lets the person use (only drawn where the sticks are the controls).
    bool moveStickShown() const { return moveStick_; }
    bool shootStickShown() const { return shootStick_; }
    bool skillStickShown() const { return skillStick_; }
    // The named step changes still to come.
    bool TimerPending(TutorialStep step) const;
    const std::vector<TutorialStep>& enteredSteps() const { return entered_; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static constexpr float kFadeSeconds = 0.3f;  // of real time

private:
    void OnEntry(TutorialStep step);
    void OnShown(TutorialStep step);
    void OnMatchState(GameState state);
    void UpdateStep();
    void After(TutorialStep step, float seconds);
    void CancelTimer(TutorialStep step);
    void CancelTimers();
    void SetPilotsShown(bool user, bool enemies, bool on);
    void ShowSticks(bool move, bool shoot, bool skill);
    void ApplySticks();
    void ResetBallAt(glm::vec3 position);
    void Finish();
    float ballDistanceInReach() const;
    glm::vec3 UserShip() const;

    TutorialStep currentStep_ = TutorialStep::Intro;
    std::map<TutorialStep, CoroutineHandle> timers_;
    CoroutineHandle shown_;
    std::vector<TutorialStep> entered_;
    engine::Ref<GameManagerView> subscribedTo_;
    std::uint64_t stateToken_ = 0;
    bool moveStick_ = false, shootStick_ = false, skillStick_ = false;
    bool finished_ = false;
};

}  // namespace Velkor
