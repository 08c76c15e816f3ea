// Camera and scenery rules, headless.
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/scene/game_object.h"
#include "engine/scene_render/mesh_renderer.h"
#include "tests/support/test_app.h"
#include "view/camera/camera_follow.h"
#include "view/camera/camera_fov_fit.h"
#include "view/camera/camera_shaker.h"
#include "view/camera/camera_toggle.h"
#include "view/camera/intro_camera_controller.h"
#include "view/camera/portrait_turn.h"
#include "view/look/arena_look.h"
#include "view/match/step_smoother.h"
#include "view/scenery/post_process_compatibility.h"
#include "view/scenery/skybox_blender.h"

#include <gtest/gtest.h>

namespace {

using Velkor::GameState;
using Velkor::Team;

TEST(CameraFollowTest, TheViewPointFollowsTheShipButFliesToFixedPointsForGoalsAndResults) {
    Velkor::CameraFollow follow;
    const glm::vec3 ship(10, 0, 5);
    struct Case {
        GameState state;
        Team lastGoal;
        glm::vec3 want;
    };
    const Case cases[] = {
        {GameState::Playing, Team::None, ship + follow.offset},
        {GameState::Draw, Team::None, ship + follow.offset},
        {GameState::Win, Team::Blue, follow.resultViewPoint},
        {GameState::Defeat, Team::Red, follow.resultViewPoint},
        {GameState::Goal, Team::Blue, follow.blueGoalPos},
        {GameState::Goal, Team::Red, follow.redGoalPos},
        {GameState::Goal, Team::None, follow.redGoalPos},
    };
    for (const Case& c : cases)
        EXPECT_EQ(follow.DesiredPosition(ship, c.state, c.lastGoal), c.want)
            << engine::EnumToString(c.state) << " " << engine::EnumToString(c.lastGoal);
}

// A follow camera as the match makes it, over the default arena: its outer corners (goals and
// walls included) are what must stay in view.
struct FollowRig {
    Velkor::CameraFollow follow;
    Velkor::ArenaLayout arena;
    float outerX = arena.halfLength + arena.goalDepth + arena.wallThickness;
    float outerZ = arena.halfWidth + arena.wallThickness;
    engine::Camera look = [] {
        engine::Camera c;
        c.LookAt(Velkor::CameraFollow::kDefaultOffset, glm::vec3(0.0f));
        return c;
    }();
    FollowRig() { follow.initialRot = look.rotation; }
};

// The follow camera keeps the whole arena, both goals and all walls, in view wherever the ship is,
// on a landscape and a portrait window; and it follows far enough that a player sees it does.
TEST(CameraFollowTest, TheWholeArenaStaysInViewWhereverTheShipIsAndTheViewVisiblyFollows) {
    FollowRig rig;
    auto& [follow, arena, outerX, outerZ, look] = rig;
    struct Screen {
        glm::ivec2 size;
        glm::vec2 slide;  // at least this far (world units) towards a ship at a goal, at a side wall
    };
    // Before, the camera took a tenth of the ship's move: 5 units at a goal, 3 at a side wall.
    const Screen screens[] = {{{1280, 720}, {10, 8}}, {{720, 1280}, {10, 18}}, {{1920, 1080}, {10, 8}}, {{2340, 1080}, {20, 8}}};
    for (const Screen& screen : screens) {
        engine::Camera lens = look;
        lens.aspect = float(screen.size.x) / float(screen.size.y);
        lens.fieldOfView =
            Velkor::CameraFovAspect::VerticalFov(Velkor::CameraFollow::kHorizontalFoV, {16, 9}, float(screen.size.x), float(screen.size.y));
        for (float shipX : {-arena.halfLength, 0.0f, arena.halfLength})
            for (float shipZ : {-arena.halfWidth, 0.0f, arena.halfWidth}) {
                const glm::vec3 followed = follow.FollowPoint({shipX, 0.0f, shipZ}, lens);
                // Never past the ship, and towards it.
                EXPECT_LE(std::abs(followed.x), std::abs(shipX));
                EXPECT_GE(followed.x * shipX, 0.0f);
                if (shipZ == 0.0f && shipX != 0.0f) {
                    EXPECT_GE(std::abs(followed.x), screen.slide.x) << screen.size.x << "x" << screen.size.y;
                }
                if (shipX == 0.0f && shipZ != 0.0f) {
                    EXPECT_GE(std::abs(followed.z), screen.slide.y) << screen.size.x << "x" << screen.size.y;
                }
                lens.position = follow.DesiredPosition(followed, GameState::Playing, Team::None);
                for (float x : {-outerX, outerX})
                    for (float z : {-outerZ, outerZ})
                        for (float y : {0.0f, 2.0f}) {
                            const glm::vec3 p = lens.WorldToViewportPoint({x, y, z});
                            EXPECT_TRUE(p.x > 0.0f && p.x < 1.0f && p.y > 0.0f && p.y < 1.0f && p.z > 0.0f)
                                << screen.size.x << "x" << screen.size.y << " ship (" << shipX << ", " << shipZ << ") corner (" << x << ", " << y
                                << ", " << z << ") at (" << p.x << ", " << p.y << ")";
                        }
            }
    }
}

// On a portrait screen the view turns a quarter round: the arena's long side runs up the screen,
// the whole arena stays in view wherever the ship is, and it fills much of the screen.
TEST(CameraFollowTest, APortraitScreenTurnsTheViewSoTheArenaFillsIt) {
    FollowRig rig;
    auto& [follow, arena, outerX, outerZ, look] = rig;
    struct Case {
        glm::ivec2 screen;
        float least;  // the share of the screen the arena's outline covers from the overview, at least
    };
    for (const Case c : {Case{{720, 1280}, 0.4f}, Case{{1080, 2560}, 0.3f}, Case{{600, 800}, 0.3f}, Case{{1280, 720}, 0.45f}}) {
        SCOPED_TRACE(::testing::Message() << c.screen.x << "x" << c.screen.y);
        const float turn = Velkor::PortraitTurnDegrees(c.screen);
        EXPECT_EQ(turn != 0.0f, c.screen.y > c.screen.x);
        const glm::quat q = Velkor::PortraitTurn(turn);
        engine::Camera lens = look;
        lens.rotation = q * look.rotation;
        lens.aspect = float(c.screen.x) / float(c.screen.y);
        lens.fieldOfView = turn != 0.0f ? Velkor::CameraFovAspect::TurnedVerticalFov(Velkor::CameraFollow::kHorizontalFoV, {16, 9}, float(c.screen.x),
                                                                                     float(c.screen.y))
                                        : Velkor::CameraFovAspect::VerticalFov(Velkor::CameraFollow::kHorizontalFoV, {16, 9}, float(c.screen.x),
                                                                               float(c.screen.y));
        float least = 1.0f;
        for (float shipX : {-arena.halfLength, 0.0f, arena.halfLength})
            for (float shipZ : {-arena.halfWidth, 0.0f, arena.halfWidth}) {
                const glm::vec3 ship = glm::inverse(q) * glm::vec3(shipX, 0.0f, shipZ);
                follow.viewTurn = turn;
                lens.position = q * follow.DesiredPosition(follow.FollowPoint(ship, lens), GameState::Playing, Team::None);
                glm::vec2 lo(1e9f), hi(-1e9f);
                for (float x : {-outerX, outerX})
                    for (float z : {-outerZ, outerZ})
                        for (float y : {0.0f, 2.0f}) {
                            const glm::vec3 p = lens.WorldToViewportPoint({x, y, z});
                            EXPECT_TRUE(p.x > 0.0f && p.x < 1.0f && p.y > 0.0f && p.y < 1.0f && p.z > 0.0f)
                                << "corner (" << x << ", " << z << ") at (" << p.x << ", " << p.y << ")";
                            lo = glm::min(lo, glm::vec2(p));
                            hi = glm::max(hi, glm::vec2(p));
                        }
                const float share = (hi.x - lo.x) * (hi.y - lo.y);
                least = std::min(least, share);
                if (shipX == 0.0f && shipZ == 0.0f) {
                    EXPECT_GE(share, c.least) << "the overview's share";
                }
            }
        // Following slides the arena off centre, and its outline shrinks on the screen with it.
        EXPECT_GE(least, 0.6f * c.least) << "share " << least;
        // Up on the screen flies the ship up the screen: the camera's forward on the ground.
        const glm::vec2 up = Velkor::ScreenToArena({0, 1}, turn);
        lens.position = q * follow.DesiredPosition(glm::vec3(0.0f), GameState::Playing, Team::None);
        const glm::vec3 from = lens.WorldToViewportPoint({0, 0, 0});
        const glm::vec3 to = lens.WorldToViewportPoint({up.x * 5.0f, 0, up.y * 5.0f});
        EXPECT_GT(to.y - from.y, 0.01f) << "up the screen";
        EXPECT_NEAR(to.x, from.x, 1e-3f);
        const glm::vec2 right = Velkor::ScreenToArena({1, 0}, turn);
        EXPECT_GT(lens.WorldToViewportPoint({right.x * 5.0f, 0, right.y * 5.0f}).x - from.x, 0.01f) << "right across it";
    }
}

TEST(CameraShakerTest, StressReplacesTraumaAndFadesOutLinearly) {
    Velkor::CameraShaker shaker;
    shaker.SetStress(0.8f);
    // The lower value wins: setting replaces the trauma and does not keep the larger one.
    shaker.SetStress(0.3f);
    EXPECT_FLOAT_EQ(shaker.trauma(), 0.3f);
    // Inducing adds to what is there, and the sum 0.3 + 0.9 = 1.2 is held at 1.
    shaker.InduceStress(0.9f);
    EXPECT_FLOAT_EQ(shaker.trauma(), 1.0f);
    shaker.SetStress(0.8f);
    float t = 0.0f;
    int frames = 0;
    bool moved = false;
    // The frame limit ends the loop if the trauma never runs out, so a broken fade fails the count
    // below and does not hang.
    while (shaker.trauma() > 0.0f && frames < 1000) {
        shaker.Step(t, 0.02f);
        moved = moved || shaker.lastPosition() != glm::vec3(0.0f);
        t += 0.02f;
        ++frames;
    }
    EXPECT_TRUE(moved);
    EXPECT_NEAR(frames, 40, 1);  // 0.8 s of 0.02 s frames, give or take rounding
    // One more step with no trauma left must clear the last offset, or the camera would stay
    // slightly displaced.
    shaker.Step(t, 0.02f);
    EXPECT_EQ(shaker.lastPosition(), glm::vec3(0.0f));
    EXPECT_EQ(shaker.lastRotation(), glm::vec3(0.0f));
}

TEST(CameraFovAspectTest, NarrowScreensKeepTheHorizontalViewAndWideOnesTheVertical) {
    struct Case {
        float width, height, vertical;
    };
    // The vertical angle is 2 * atan(tan(90 / 2) * height / width). For 1024x768 that is 2 *
    // atan(0.75) = 73.74 degrees. At 2560x1080 it would drop to about 45.7, so the 16:9 value is
    // kept there.
    const Case cases[] = {
        {1920, 1080, 58.7155f},   // the target aspect itself
        {1024, 768, 73.7398f},    // narrower: taller view, same 90 degrees across
        {2560, 1080, 58.7155f},   // wider: the 16:9 vertical view
        {1080, 1920, 121.2849f},  // portrait
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Velkor::CameraFovAspect::VerticalFov(90.0f, {16, 9}, c.width, c.height), c.vertical, 1e-3)
            << c.width << "x" << c.height;
}

TEST(PostProcessTest, QualityZeroOrBelowIsAlwaysOff) {
    // The level is held to 0..3 at both ends: -1 gives 0 and 5 gives 3.
    const std::pair<int, int> cases[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {5, 3}};
    for (auto [quality, level] : cases) EXPECT_EQ(Velkor::PostProcessCompatibility::LevelFor(quality), level) << quality;
}

class OverviewTest : public velkor::testing::AppTest {};

// With following switched off the fixed overview still shakes, and settles back on its point.
TEST_F(OverviewTest, TheFixedOverviewShakesToo) {
    auto* o = engine::GameObject::Create("Camera");
    o->transform().SetPosition(Velkor::CameraFollow::kDefaultOffset);
    auto* shaker = o->AddComponent<Velkor::CameraShaker>();
    auto* toggle = o->AddComponent<Velkor::CameraToggle>();
    toggle->cameraFollow = o->AddComponent<Velkor::CameraFollow>();
    toggle->cameraShaker = shaker;
    toggle->Off();
    Seconds(1.2f);
    EXPECT_EQ(o->transform().position(), toggle->initialPosition);
    shaker->SetStress(0.8f);
    Frames(3);
    EXPECT_GT(glm::distance(o->transform().position(), toggle->initialPosition), 0.01f);
    Seconds(1.0f);
    EXPECT_LT(glm::distance(o->transform().position(), toggle->initialPosition), 1e-4f);
}

class SkyTest : public velkor::testing::AppTest {};

TEST_F(SkyTest, ASecondTransitCommitsTheFirstAsTheBaseAndBlendsInFromZero) {
    auto* o = engine::GameObject::Create("Sky");
    auto original = std::make_shared<engine::Material>(engine::ShaderKind::Sky, engine::RenderQueue::Opaque, glm::vec4(1.0f));
    o->AddComponent<engine::MeshRenderer>(nullptr, original);
    auto* sky = o->AddComponent<Velkor::SkyboxBlender>();
    const Velkor::SkyboxData first{{1, 0, 0, 1}, {0.5f, 0, 0, 1}}, second{{0, 1, 0, 1}, {0, 0.5f, 0, 1}};
    sky->Transit(first, 1.0f);
    Frames(25);  // half-way
    EXPECT_NEAR(sky->blend, 0.5f, 0.05f);
    sky->Transit(second, 1.0f);
    EXPECT_FLOAT_EQ(sky->blend, 0.0f);
    // The base is the first sky's full colour, not the half-blended one that was showing when the
    // second transit began.
    EXPECT_EQ(sky->skyboxMaterial->GetColor("_SkyTop"), first.top);
    EXPECT_EQ(sky->skyboxMaterial->GetColor("_SkyTop2"), second.top);
    // At 0.02 s a frame this is 1.2 s, past the one-second blend, so it also shows that the blend
    // stops at 1.
    Frames(60);
    EXPECT_FLOAT_EQ(sky->blend, 1.0f);
    EXPECT_FALSE(original->HasProperty("_SkyTop2"));  // the scene's own sky is never written
    // Switching the object off hands the renderer its original material back, the same object and
    // not a copy.
    o->SetActive(false);
    EXPECT_EQ(o->GetComponent<engine::MeshRenderer>()->material, original);
}

class IntroTest : public velkor::testing::AppTest {};

TEST_F(IntroTest, TheFlightShowsEachPilotThenHandsTheCameraBack) {
    auto* o = engine::GameObject::Create("Camera");
    auto* follow = o->AddComponent<Velkor::CameraFollow>();
    auto* intro = o->AddComponent<Velkor::IntroCameraController>();
    intro->cameraFollow = follow;
    intro->director = Velkor::IntroCameraController::MakeArenaFlight({"green", "blue", "red"}, 50.0f);
    std::vector<std::string> events;
    intro->onEvent = [&](const std::string& e) { events.push_back(e); };
    intro->PlayIntro();
    // The follow camera is off during the flight, otherwise both would set the camera's position.
    EXPECT_FALSE(follow->enabled());
    Frames(400);
    // Comparing the whole list checks the order of the pilots, that no event fires twice, and that
    // the end comes last.
    EXPECT_EQ(events, (std::vector<std::string>{"ShowPlayer_green", "ShowPlayer_blue", "ShowPlayer_red", "IntroEnd"}));
    EXPECT_TRUE(follow->enabled());
    EXPECT_FALSE(intro->playing());
}

TEST(StepSmootherTest, TheFrameIsShownBetweenTheLastTwoStepsAndJumpsAreNotGlided) {
    Velkor::StepSmoother s;
    s.Sample({0, 0, 0}, 0.0);
    s.Sample({2, 0, 0}, 0.02);
    EXPECT_EQ(s.At(0.5f), glm::vec3(1, 0, 0));
    // If this pushed a new step, the older position would become 2 and At(0) would no longer be 0.
    s.Sample({3, 0, 0}, 0.02);  // the same step again: only the newest moves
    EXPECT_EQ(s.At(0.0f), glm::vec3(0, 0, 0));
    // The jump from 3 to 40 overwrites the older position too, so even At(0) shows 40 and nothing
    // is drawn in between.
    s.Sample({40, 0, 0}, 0.04);  // a respawn
    EXPECT_EQ(s.At(0.0f), glm::vec3(40, 0, 0));
}

}  // namespace
