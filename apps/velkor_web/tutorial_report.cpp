/*
 * Tells a program driving the page how the tutorial stands: newly entered steps first, then one
 * line of JSON with positions as fractions of the drawing. Widgets are placed by their rectangle's
 * centre, ships and the ball by projecting them through the match camera. What has been said
 * already is remembered between calls, so a step is not repeated each frame.
 */
#include "apps/velkor_web/tutorial_report.h"

#include "controls/input_manager.h"
#include "controls/joystick.h"
#include "engine/scene/game_object.h"
#include "engine/scene_render/camera_component.h"
#include "engine/ui/button.h"
#include "match/ball/ball.h"
#include "match/game_manager.h"
#include "pilot/player/player.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_target.h"
#include "view/match/game_manager_view.h"

#include <fmt/format.h>

#include <cstdio>
#include <emscripten.h>
#include <string>

namespace Velkor {
namespace {

std::string Point(glm::vec2 at) { return fmt::format("[{:.4f},{:.4f}]", at.x, at.y); }

// A widget's centre, or null while it is not there to be touched.
std::string CentreOf(const engine::ui::Widget* w, glm::vec2 drawable) {
    // The bare word goes into the line as JSON's null, in place of a point.
    if (!w || !w->ActiveInHierarchy()) return "null";
    // A centre at (640, 180) in a 1280 by 720 drawing gives [0.5000,0.2500].
    return Point(w->computedRect().center() / drawable);
}

// A page driven by a program (its tests) hears where things are; a player's console stays quiet.
bool Driven() {
    // The page is asked once and the answer kept, as this is read every frame.
    static const bool driven = EM_ASM_INT({ return navigator.webdriver ? 1 : 0; }) != 0;
    return driven;
}

}  // namespace

void SayTutorial(glm::vec2 drawable) {
    if (!Driven()) return;
    static const TutorialManager* said = nullptr;
    static std::size_t saidSteps = 0;
    auto* t = TutorialManager::Instance();
    // A change of manager, to none included, starts the count over, so the next tutorial is told
    // from its first step.
    if (t != said) said = t, saidSteps = 0;
    if (!t) return;
    const auto& entered = t->enteredSteps();
    for (; saidSteps < entered.size(); ++saidSteps) std::printf("velkor-tutorial-step %s\n", engine::EnumToString(entered[saidSteps]).c_str());

    GameManager* gm = t->gameManager;
    GameManagerView* view = t->gameManagerView;
    auto* camera = view && view->cameraObject ? view->cameraObject->GetComponent<engine::CameraComponent>() : nullptr;
    // The steps are already printed by now; without a match or camera only the positions are left
    // out.
    if (!gm || !camera) return;
    auto onScreen = [&](glm::vec3 world) {
        const glm::vec3 v = camera->WorldToViewportPoint(world, drawable.x / drawable.y);
        // The viewport's y is turned over, so 0.8 is written as 0.2.
        return Point({v.x, 1.0f - v.y});
    };
    auto shown = [](const engine::GameObject& o) { return o.activeInHierarchy(); };

    const auto panel = t->stepMap.find(t->currentStep());
    // A button that can't be pressed yet is reported as null, even when it is on screen.
    const bool pressable = panel != t->stepMap.end() && panel->second.button && panel->second.interactable;
    Player* me = gm->userPlayer;
    Ball* ball = gm->ball;
    const bool playing = me && ball && shown(me->gameObject()) && shown(ball->gameObject());
    // The zero is only a filler: `ship` is read when `playing` holds, which needs `me`.
    const glm::vec3 ship = me ? me->bodyTransform().position() : glm::vec3(0.0f);
    Player* rival = me ? gm->GetClosestEnemy(me) : nullptr;
    const bool practice = t->enemyObject && t->enemyTarget && t->enemyObject->activeInHierarchy();
    const auto* sticks = t->inputManager;

    std::string line = fmt::format("{{\"step\":\"{}\",\"button\":{}", engine::EnumToString(t->currentStep()),
                                   pressable ? CentreOf(panel->second.button, drawable) : "null");
    // These four keys are missing altogether when not playing, unlike the others, which turn null.
    if (playing) {
        line += fmt::format(",\"ship\":{},\"ball\":{},\"ballDistance\":{:.2f},\"holding\":{}", onScreen(ship), onScreen(ball->transform().position()),
                            ball->DistanceFrom(ship), me->playerState() == PlayerState::Shooting ? "true" : "false");
    }
    line += fmt::format(",\"practiceShip\":{},\"rival\":{}", practice ? onScreen(t->enemyTarget->transform().position()) : "null",
                        rival && shown(rival->gameObject()) ? onScreen(rival->bodyTransform().position()) : "null");
    // The last two of the three closing braces are fmt's escape for the one that ends the object.
    line += fmt::format(",\"moveStick\":{},\"shootStick\":{},\"skip\":{}}}", CentreOf(sticks ? sticks->moveJoystickUI : nullptr, drawable),
                        CentreOf(sticks ? sticks->shootJoystickUI : nullptr, drawable), CentreOf(t->skipButton.widget, drawable));
    std::printf("velkor-tutorial %s\n", line.c_str());
}

}  // namespace Velkor
