/*
 * Builds the match that the control tests play in, and ready-made skills of three input types. The
 * constructor installs the shared arbiter and managers, seats the players, starts play and only
 * then creates the input manager and runs frames. A test hands the ship a skill, moves seats or
 * changes their state, and reads what the controls sent from the recording arbiter. The seats are
 * shared pointers, so the helpers change the room's data in place and then run frames for the
 * views to catch up.
 */
#pragma once

#include "arbiter/game_arbiter.h"
#include "arbiter/records/player_input_events.h"
#include "controls/input_manager.h"
#include "profile/characters/character_manager.h"
#include "rules/skills/skill_manager.h"
#include "tests/support/recording_arbiter.h"
#include "tests/view/room_fixture.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velkor::testing {

// Skills as a test hands them to the person's ship.
inline Velkor::Skills::SkillBaseSettings Area(bool autoTarget) {
    // With the person at the centre, the reach of 40 covers both enemies, at 10 and 30. They stand
    // about 31.6 apart, so one area of range 7 can't hold both.
    Velkor::Skills::SkillBaseSettings s;
    s.id = Velkor::Skills::SkillId::Emp;
    s.inputType = Velkor::Skills::SkillInputType::TargetArea;
    s.autoTarget = autoTarget;
    s.maxDistanceFromPlayer = 40.0f;
    s.areaRange = 7.0f;
    s.projectileSpeed = 45.0f;
    return s;
}

inline Velkor::Skills::SkillBaseSettings Directional(float radius) {
    Velkor::Skills::SkillBaseSettings s;
    s.id = Velkor::Skills::SkillId::Laser;
    s.inputType = Velkor::Skills::SkillInputType::Directional;
    // Aims by itself, unlike an area skill, where the test chooses.
    s.autoTarget = true;
    s.radius = radius;
    s.width = 3.0f;
    return s;
}

inline Velkor::Skills::SkillBaseSettings Immediate() {
    Velkor::Skills::SkillBaseSettings s;
    s.id = Velkor::Skills::SkillId::Shield;
    s.inputType = Velkor::Skills::SkillInputType::Immediate;
    return s;
}

// A hand-built room in play: the person ("me", blue) at the centre, two red enemies, a recording
// arbiter, and the person's ship given whichever skill a test hands it.
class ControlsTest : public RoomViewTest {
protected:
    // The instances are set before any frame runs, so the views and the input manager find them
    // from their first frame on.
    ControlsTest() {
        arbiter = engine::GameObject::Create("Arbiter")->AddComponent<RecordingArbiter>();
        Velkor::GameArbiter::SetInstance(arbiter);
        skills = engine::GameObject::Create("Skills")->AddComponent<Velkor::SkillManager>();
        Velkor::SkillManager::SetInstance(skills);
        characters = engine::GameObject::Create("Characters")->AddComponent<Velkor::CharacterManager>();
        Velkor::CharacterManager::SetInstance(characters);
        me = Seat("me", Velkor::Team::Blue, {0, 0, 0});
        near = Seat("near", Velkor::Team::Red, {10, 0, 0});
        far = Seat("far", Velkor::Team::Red, {0, 0, -30});
        me->dynamic->skillGauge = 100.0f;
        Velkor::GameEventState playing;
        playing.state = Velkor::GameState::Playing;
        Post(playing);
        manager = engine::GameObject::Create("Input")->AddComponent<Velkor::InputManager>();
        // Has to be set before the frames below, which are the first the input manager gets.
        manager->gameManager = host;
        Frames(2);
        arbiter->Clear();  // the match view's own ready call
    }
    // Runs before the base class is torn down, so the shared instances are let go before the
    // fixture's room is.
    ~ControlsTest() override {
        Velkor::GameArbiter::SetInstance(nullptr);
        Velkor::SkillManager::SetInstance(nullptr);
        Velkor::CharacterManager::SetInstance(nullptr);
    }

    // The person's ship carries `skill` from now on.
    void GiveSkill(const Velkor::Skills::SkillBaseSettings& skill) {
        // The skill is copied, so later changes to the caller's settings don't reach the ship. The
        // character is stored under the same id each time, so the latest call decides the skill,
        // while earlier skills stay in the map.
        skills->skillMap[skill.id] = std::make_shared<Velkor::Skills::SkillBaseSettings>(skill);
        auto character = std::make_shared<Velkor::CharacterSettings>();
        character->id = Velkor::CharacterId::Fighter;
        character->skillId = skill.id;
        character->collideRange = 4.0f;
        characters->characterMaps[character->id] = character;
    }
    // Moves a seat and lets the views follow it.
    void Place(const std::shared_ptr<Velkor::PlayerData>& seat, glm::vec3 at) {
        seat->dynamic->position = at;
        Frames(3);
    }
    void SetState(const std::shared_ptr<Velkor::PlayerData>& seat, Velkor::PlayerState state) {
        seat->dynamic->playerState = state;
        Frames(1);
    }
    Velkor::PlayerView* Me() const { return View("me"); }

    // Plain pointers: the fixture never deletes these components.
    RecordingArbiter* arbiter = nullptr;
    Velkor::SkillManager* skills = nullptr;
    Velkor::CharacterManager* characters = nullptr;
    Velkor::InputManager* manager = nullptr;
    std::shared_ptr<Velkor::PlayerData> me, near, far;
};

}  // namespace velkor::testing
