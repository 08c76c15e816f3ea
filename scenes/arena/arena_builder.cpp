/*
 * Puts together the objects of a match in code: walls, goals, skill objects, the pilot, the ball
 * and the scene around them. RegisterMatchTemplates stores factories under names, which run later
 * when a template of that name is instantiated, so it has to be called before the match first asks
 * for one. BuildMatchScene creates the match object, then the arena, and hands the arena's parts
 * to the match through its fields. Positions and box sizes are derived from ArenaGeometry, so
 * walls and goals move together when a measure changes.
 */
#include "scenes/arena/arena_builder.h"

#include "ai/ai_level_manager.h"
#include "arbiter/records/player_data.h"
#include "core/settings/settings_loader.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/templates.h"
#include "match/arena/game_layers.h"
#include "match/arena/goal.h"
#include "match/arena/map_manager.h"
#include "match/arena/wall.h"
#include "match/ball/ball.h"
#include "match/entity.h"
#include "match/game_manager.h"
#include "pilot/effects/shield_instance.h"
#include "pilot/player/player.h"
#include "pilot/player/player_settings.h"
#include "pilot/skills/laser.h"
#include "pilot/skills/projectiles.h"
#include "profile/characters/character_manager.h"
#include "rules/modes/game_mode_manager.h"
#include "scenes/startup/bootstrap_object.h"

namespace Velkor {
namespace {

using namespace ArenaGeometry;

// A wall whose transform sits on its inner face, so the planes the match computes are the faces the
// ball bounces off.
engine::GameObject* MakeWall(const char* name, engine::GameObject* parent, glm::vec3 innerFace, glm::vec3 size,
                             glm::vec3 outward) {
    auto* wall = engine::GameObject::Create(name, parent);
    wall->SetLayer(GameLayers::Wall);
    wall->transform().SetLocalPosition(innerFace);
    auto* box = wall->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    // The box is pushed outward by half its thickness: the top wall stands at z = 30 with a centre
    // offset of 2, so it fills z 30 to 34 and leaves the play area whole.
    box->SetCenter(outward * (WallThickness * 0.5f));
    // Together with the ball's own restitution of 1 and friction of 0, this lets a bounce keep its
    // speed and mirror its direction.
    box->SetRestitution(1.0f);
    box->SetFriction(0.0f);
    wall->AddComponent<Wall>();
    return wall;
}

Goal* MakeGoal(const char* name, engine::GameObject* parent, float x, Team team) {
    auto* goalObject = engine::GameObject::Create(name, parent);
    goalObject->SetLayer(GameLayers::Goal);
    // The goal lies inside the play area, against its end: at x = -50 the centre moves to -48 and
    // the box covers -50 to -46; at x = 50 it covers 46 to 50.
    const float inward = x < 0 ? 1.0f : -1.0f;
    goalObject->transform().SetLocalPosition({x + inward * GoalDepth * 0.5f, 0.0f, 0.0f});
    auto* trigger = goalObject->AddComponent<engine::BoxCollider>();
    const glm::vec3 size(GoalDepth, 10.0f, GoalHalfWidth * 2.0f);
    trigger->SetSize(size);
    trigger->SetIsTrigger(true);
    auto* goal = goalObject->AddComponent<Goal>();
    goal->teamId = team;
    // Describes the same box as the trigger; whoever changes the size or centre of one must change
    // the other, or the two disagree.
    goal->boxColliderForTest = BoxVolume{&goalObject->transform(), glm::vec3(0.0f), size};
    goal->goalNearPost = engine::GameObject::Create(std::string(name) + "NearPost", goalObject);
    // Posts are children of the goal, so these are offsets from its centre: z -10 and +10.
    goal->goalNearPost->transform().SetLocalPosition({0.0f, 0.0f, -GoalHalfWidth});
    goal->goalFarPost = engine::GameObject::Create(std::string(name) + "FarPost", goalObject);
    goal->goalFarPost->transform().SetLocalPosition({0.0f, 0.0f, GoalHalfWidth});
    goal->goalEffect = "GoalEffect";
    return goal;
}

bool ModeHasGoals(GameMode mode) { return mode == GameMode::TeamSoccer || mode == GameMode::Tutorial; }

}  // namespace

// A skill object's template: its component beside the match's Entity.
template <typename T>
void RegisterSkillObject(const std::string& name) {
    // The name is captured by value because the factory runs later, when the caller's string may
    // be gone.
    engine::Templates::Register(name, [name](engine::GameObject* parent) {
        auto* object = engine::GameObject::Create(name, parent);
        object->AddComponent<Entity>();
        object->AddComponent<T>();
        return object;
    });
}

void RegisterMatchTemplates() {
    RegisterSkillObject<Laser>("LaserEntity");
    RegisterSkillObject<Emp>("EmpEntity");
    RegisterSkillObject<Bomb>("BombEntity");
    engine::Templates::Register("ShieldBubble", [](engine::GameObject* parent) {
        auto* bubble = engine::GameObject::Create("ShieldBubble", parent);
        bubble->SetLayer(GameLayers::Shield);
        auto* sphere = bubble->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(0.5f);
        sphere->SetIsTrigger(true);
        bubble->AddComponent<PlayerEffect::ShieldInstance>()->sphereCollider = sphere;
        return bubble;
    });
    engine::Templates::Register("Player", [](engine::GameObject* parent) {
        auto* pilot = engine::GameObject::Create("Player", parent);
        pilot->AddComponent<Player>()->BuildBody();
        return pilot;
    });
    engine::Templates::Register("Ball", [](engine::GameObject* parent) {
        auto* ball = engine::GameObject::Create("Ball", parent);
        ball->SetTag(GameTags::Ball);
        ball->SetLayer(GameLayers::Ball);
        auto* body = ball->AddComponent<engine::Rigidbody>();
        // A fast ball can cover more than a wall's thickness in one step; continuous collision
        // keeps it from passing through.
        body->SetUseContinuousCollision(true);
        body->SetFreezeRotation(true);
        auto* sphere = ball->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(BallRadius);
        sphere->SetRestitution(1.0f);
        sphere->SetFriction(0.0f);
        ball->AddComponent<Ball>();
        return ball;
    });
}

void BuildMatchScene(GameMode mode, MatchContext context) {
    CreateBootstrapObject();
    GameLayers::Configure();

    // Read now because the context is moved into the match below and must not be used after that.
    const bool authority = context.authority;
    auto* matchObject = engine::GameObject::Create("GameManager");
    auto* match = matchObject->AddComponent<GameManager>(std::move(context));
    // Set after AddComponent returns, so the GameManager's constructor cannot see these settings,
    // the map or the goals.
    match->playerSettings = ResourceSettingsLoader<PlayerSettings>().LoadOrDefault();
    match->ballSettings = ResourceSettingsLoader<BallSettings>().LoadOrDefault();
    match->teamSoccerSettings = ResourceSettingsLoader<TeamSoccerSettings>().LoadOrDefault();
    match->dodgeBallSettings = ResourceSettingsLoader<DodgeBallSettings>().LoadOrDefault();

    auto* arena = engine::GameObject::Create("Arena");
    auto* map = arena->AddComponent<MapManager>();
    map->floor = engine::GameObject::Create("Floor", arena);
    // The walls run on by one thickness at both ends, spanX being 108 and spanZ 68, so
    // neighbouring walls overlap in the corners and leave no gap.
    const float spanX = (HalfLength + WallThickness) * 2.0f, spanZ = (HalfWidth + WallThickness) * 2.0f;
    map->topWall = MakeWall("TopWall", arena, {0, 0, HalfWidth}, {spanX, 10, WallThickness}, {0, 0, 1});
    map->bottomWall = MakeWall("BottomWall", arena, {0, 0, -HalfWidth}, {spanX, 10, WallThickness}, {0, 0, -1});
    map->leftWall = MakeWall("LeftWall", arena, {-HalfLength, 0, 0}, {WallThickness, 10, spanZ}, {-1, 0, 0});
    map->rightWall = MakeWall("RightWall", arena, {HalfLength, 0, 0}, {WallThickness, 10, spanZ}, {1, 0, 0});
    // Has to follow the four assignments above, since the planes are taken from the walls.
    map->ComputePlanes();
    match->map = map;
    // In other modes this function leaves blueGoal and redGoal unset.
    if (ModeHasGoals(mode)) {
        match->blueGoal = MakeGoal("BlueGoal", arena, -HalfLength, Team::Blue);
        match->redGoal = MakeGoal("RedGoal", arena, HalfLength, Team::Red);
    }
    match->playersParent = engine::GameObject::Create("Players");
    if (authority) engine::GameObject::Create("AILevelManager")->AddComponent<AILevelManager>();
    match->entitiesParent = engine::GameObject::Create("Entities");
}

}  // namespace Velkor
