/*
 * Turns a tagged body entering a trigger into a one-time event and supplies the effects that go
 * with tutorial goals. TutorialTarget latches, hides its indicator, runs its callbacks and may
 * then destroy its object after a delay. The ball, scraps and ship components show their own
 * bursts, sounds or shake; the scraps' OnReached sets a flag that Update reads to fly the bolts
 * into the ship.
 */
#include "tutorial/tutorial_target.h"

#include "core/util/coroutine_extensions.h"
#include "engine/audio/sound_player.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "view/look/effect_burst.h"
#include "view/look/palette.h"
#include "view/match/game_manager_view.h"

#include <algorithm>

namespace Velkor {
namespace {

// The look of a pilot blowing up, where a target was reached.
void TutorialBurst(engine::GameObject& at, glm::vec4 color) {
    SpawnBurst(nullptr, at.transform().position() + glm::vec3(0.0f, 1.0f, 0.0f), {0.0f, 1.0f, 0.0f}, color, 24, 160.0f, 7u);
}

}  // namespace

void TutorialTarget::OnTriggerEnter(engine::Collider& other) {
    if (!reached_ && other.CompareTag(targetTag)) Reach();
}

void TutorialTarget::Reach() {
    if (reached_) return;
    // Set before the callbacks run, so one that calls Reach again does nothing more.
    reached_ = true;
    if (indicator) indicator->SetActive(false);
    // A callback may end the step that owns this target; keep the list as it was.
    const auto callbacks = onReached;
    for (const auto& f : callbacks)
        if (f) f();
    // A delay of 0 still destroys the object; a negative one keeps it.
    if (destorySelfAfter >= 0.0f) {
        engine::GameObject* self = &gameObject();
        StartCoroutine(
            self, [self] { engine::Destroy(self); }, destorySelfAfter);
    }
}

void TutorialBall::OnReached() {
    if (reached) return;
    reached = true;
    TutorialBurst(gameObject(), Palette::Root);
    if (sound) sound->Play("Common_LevelUp_01");
}

void TutorialScraps::OnReached() {
    if (reached) return;
    reached = true;
    TutorialBurst(gameObject(), Palette::Root);
    if (sound) sound->Play("Common_LevelUp_01");
}

void TutorialScraps::Update() {
    if (!boltParent || !boltParent->activeSelf()) return;
    auto& t = boltParent->transform();
    t.SetLocalEulerAngles(t.localEulerAngles() + glm::vec3(0.0f, 0.0f, 100.0f * engine::time().deltaTime));
    if (!reached) return;
    if (!ship) return boltParent->SetActive(false);
    // Slow off the floor, fast into the hull, shrinking as they go in.
    flight = std::min(1.0f, flight + engine::time().deltaTime / kFlightSeconds);
    // The start is taken from this object, not from boltParent, which is itself moving. ship() is
    // asked again on each frame of the flight, so the bolts follow a moving ship.
    const glm::vec3 from = transform().position() + glm::vec3(0.0f, 0.8f, 0.0f);
    // Halfway through the time, flight 0.5 gives a mix of 0.25 and a scale of 0.65.
    t.SetPosition(glm::mix(from, ship() + glm::vec3(0.0f, 0.5f, 0.0f), flight * flight));
    t.SetLocalScale(glm::vec3(1.0f - 0.7f * flight));
    if (flight >= 1.0f) boltParent->SetActive(false);
}

void TutorialShip::onReach() {
    TutorialBurst(gameObject(), Palette::Red);
    if (!gameManagerView) return;
    gameManagerView->SetPauseTime(0.5f);
    gameManagerView->ShakeCamera(0.6f);
    gameManagerView->Vibrate(0.6f, 0.6f);
    gameManagerView->PlaySound("SFX_death");
}

}  // namespace Velkor
