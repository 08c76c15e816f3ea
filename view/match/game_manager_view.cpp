#include "view/match/game_manager_view.h"

#include "arbiter/game_arbiter.h"
#include "arbiter/records/game_events.h"
#include "engine/audio/sound_player.h"
#include "engine/scene/game_object.h"
#include "engine/scene_render/camera_component.h"
#include "engine/scene_render/light.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/trail_renderer.h"
#include "engine/time/time.h"
#include "view/ball/ball_view.h"
#include "view/camera/camera_follow.h"
#include "view/camera/camera_fov_aspect.h"
#include "view/camera/camera_shaker.h"
#include "view/camera/camera_toggle.h"
#include "view/camera/intro_camera_controller.h"
#include "view/look/palette.h"
#include "view/look/ship_models.h"
#include "view/look/view_assets.h"
#include "view/match/view_state_behaviours.h"
#include "view/player/character_view.h"
#include "view/player/player_head_ui.h"
#include "view/player/player_view.h"
#include "view/scenery/post_process_compatibility.h"
#include "view/skills/skill_views.h"

#include <cstdlib>
#include <string_view>

namespace Velkor {
namespace {

// Ships are drawn a little larger than their collision reach, so they read on a small window.
constexpr float kShipScale = 1.35f;
// The capture window's ring: the ships' capture reach (10 units across).
constexpr float kCaptureRingRadius = 5.0f;

}  // namespace

GameManagerView::GameManagerView() = default;
GameManagerView::~GameManagerView() = default;

PlayerView* GameManagerView::GetPlayerView(const std::string& uid) const {
    if (uid.empty()) return nullptr;
    for (PlayerView* v : views_)
        if (v->uid == uid) return v;
    return nullptr;
}

std::shared_ptr<PlayerData> GameManagerView::SeatOf(const std::string& uid) const {
    if (!room_) return nullptr;
    for (const auto& p : room_->players)
        if (p && p->uid == uid) return p;
    return nullptr;
}

void GameManagerView::PlaySound(const std::string& clip) {
    if (sound) sound->Play(clip);
}

void GameManagerView::ShakeCamera(float stress) {
    if (cameraShaker) cameraShaker->SetStress(stress);
}

void GameManagerView::Awake() {
    Singleton<GameManagerView>::Awake();
    if (Instance() != this) return;
    if (!roomSource)
        roomSource = [] {
            auto* arbiter = GameArbiter::Instance();
            return arbiter ? arbiter->LastUpdatedGameRoomData() : nullptr;
        };
    BuildArenaLook(layout, &gameObject());
    MakeBallView();
    MakeCamera();
}

void GameManagerView::MakeBallView() {
    auto& assets = ViewAssets::Get();
    auto* ball = engine::GameObject::Create("BallView", &gameObject());
    ballView = ball->AddComponent<BallView>();
    ballView->gameManager = this;
    ballView->neutralColor = Palette::BallFree;
    ball->transform().SetLocalPosition({0.0f, -50.0f, 0.0f});  // out of sight until the first record
    auto* body = engine::GameObject::Create("Body", ball);
    body->transform().SetLocalScale(glm::vec3(1.5f));
    body->transform().SetLocalPosition({0.0f, 1.5f, 0.0f});
    ballView->body = body->AddComponent<engine::MeshRenderer>(assets.sphere, assets.unlit);
    auto* arrow = engine::GameObject::Create("Arrow", ball);
    auto arrowMesh = std::make_shared<engine::MeshData>(engine::MakeExtrusion({{0.0f, 5.0f}, {1.0f, 3.2f}, {-1.0f, 3.2f}}, 0.1f));
    ballView->arrowSpriteRenderer = arrow->AddComponent<engine::MeshRenderer>(arrowMesh, assets.unlit);
    ballView->light = ball->AddComponent<engine::Light>();
    ballView->light->type = engine::Light::Type::Point;
    ballView->trail = ball->AddComponent<engine::TrailRenderer>(assets.glow);
    ballView->trail->startWidth = ballView->initialTrailWidth;
}

void GameManagerView::MakeCamera() {
    cameraObject = engine::GameObject::Create("MainCamera", &gameObject());
    auto* camera = cameraObject->AddComponent<engine::CameraComponent>();
    camera->clearColor = Palette::Hex(0x0E1622);
    engine::Camera look;
    look.LookAt(CameraFollow::kDefaultOffset, glm::vec3(0.0f));
    cameraObject->transform().SetPosition(CameraFollow::kDefaultOffset);
    cameraObject->transform().SetRotation(look.rotation);
    cameraShaker = cameraObject->AddComponent<CameraShaker>();
    auto* follow = cameraObject->AddComponent<CameraFollow>();
    follow->gameManager = this;
    follow->cameraShaker = cameraShaker;
    auto* fov = cameraObject->AddComponent<CameraFovAspect>();
    fov->horizontalFoV = CameraFollow::kHorizontalFoV;
    fov->screen = screen;
    auto* toggle = cameraObject->AddComponent<CameraToggle>();
    toggle->cameraFollow = follow;
    introCameraController = cameraObject->AddComponent<IntroCameraController>();
    introCameraController->cameraFollow = follow;
    introCameraController->cameraToggle = toggle;
    introCameraController->director = IntroCameraController::MakeArenaFlight(6, layout.halfLength);
    introCameraController->onEvent = [this](const std::string& name) {
        constexpr std::string_view kShow = "ShowPlayer_";
        if (name.rfind(kShow, 0) != 0) return;
        const auto i = static_cast<std::size_t>(std::atoi(name.c_str() + kShow.size()));
        if (i < views_.size()) views_[i]->Show();
    };
    auto* post = cameraObject->AddComponent<PostProcessCompatibility>();
    post->graphicQuality = graphicQuality;
    post->apply = postProcessing;
    post->Refresh();
    auto* sun = engine::GameObject::Create("Sun", &gameObject());
    sun->transform().SetLocalEulerAngles({55.0f, 30.0f, 0.0f});
    auto* light = sun->AddComponent<engine::Light>();
    light->type = engine::Light::Type::Directional;
    light->intensity = 0.75f;
}

PlayerView* GameManagerView::MakePlayerView(const PlayerData& seat, int seatIndex, int /*otherPlayerCount*/) {
    auto& assets = ViewAssets::Get();
    auto* root = engine::GameObject::Create(seat.displayName.empty() ? seat.uid : seat.displayName, &gameObject());
    // The ship appears where its seat last said it is, even while the match holds it still.
    if (seat.dynamic) root->transform().SetPosition(seat.dynamic->position);
    auto* view = root->AddComponent<PlayerView>();
    view->uid = seat.uid;
    view->_displayName = seat.displayName;
    view->teamId = seat.team;
    view->characterId = seat.characterId;
    view->isCurrentUser = !userUid.empty() && seat.uid == userUid;
    view->color = Palette::TeamColor(seat.team, seatIndex);
    view->gameManager = this;

    auto* body = engine::GameObject::Create("Body", root);
    view->modelObjectHolder = body;
    auto* model = engine::GameObject::Create("Model", body);
    auto* character = model->AddComponent<CharacterView>();
    character->player = view;
    character->material = std::make_shared<engine::Material>(*assets.lit);
    auto ship = std::make_shared<engine::MeshData>(MakeShip(seat.characterId, Palette::CharacterColor(seat.characterId), view->color));
    character->renderer = model->AddComponent<engine::MeshRenderer>(ship, character->material);
    model->transform().SetLocalPosition({0.0f, 0.4f, 0.0f});
    model->transform().SetLocalScale(glm::vec3(kShipScale));
    auto* thruster = engine::GameObject::Create("Thruster", model);
    thruster->transform().SetLocalPosition({0.0f, 0.4f, -2.2f});
    auto* flame = engine::GameObject::Create("Flame", thruster);
    flame->transform().SetLocalScale(glm::vec3(0.45f));
    character->thruster = thruster->AddComponent<engine::MeshRenderer>();
    flame->AddComponent<engine::MeshRenderer>(assets.sphere, assets.glow)->tint = glm::vec4(glm::vec3(view->color) * 0.6f, 1.0f);
    view->characterView = character;

    auto* ring = engine::GameObject::Create("TeamRing", body);
    ring->transform().SetLocalScale(glm::vec3(4.2f, 1.0f, 4.2f));
    ring->transform().SetLocalPosition({0.0f, 0.05f, 0.0f});
    view->teamIndicator = ring->AddComponent<engine::MeshRenderer>(assets.ring, assets.unlit);
    if (view->isCurrentUser) {
        auto* mine = engine::GameObject::Create("UserIndicator", body);
        mine->transform().SetLocalScale(glm::vec3(5.2f, 1.0f, 5.2f));
        mine->transform().SetLocalPosition({0.0f, 0.06f, 0.0f});
        mine->AddComponent<engine::MeshRenderer>(assets.ring, assets.unlit)->tint = Palette::White;
        view->userIndicator = mine;
    }
    auto* capture = engine::GameObject::Create("CaptureEffect", body);
    capture->AddComponent<engine::MeshRenderer>(assets.ring, assets.glow)->tint = glm::vec4(glm::vec3(view->color) * 0.5f, 1.0f);
    view->captureEffect = capture;
    view->captureRange = kCaptureRingRadius;  // the view scales the unit ring to it at start

    view->headUIHolder = engine::GameObject::Create("HeadUIHolder", body);
    view->headUIHolder->transform().SetLocalPosition({0.0f, 3.0f, 2.5f});
    auto* label = engine::GameObject::Create("HeadUI", &gameObject());
    auto* head = label->AddComponent<PlayerHeadUI>();
    head->font = font;
    head->fontTexture = fontTexture;
    head->SetPlayer(view);
    head->layout = &headLabels_;
    headLabels_.labels.push_back(head);

    if (view->isCurrentUser) userPlayerView = view;
    views_.push_back(view);
    return view;
}

void GameManagerView::HandleEvent(const GameEventData& event) {
    switch (event.type) {
        case GameEventType::State:
            if (auto e = event.Parse<GameEventState>()) gameState_ = e->state;
            break;
        case GameEventType::Goal:
            if (auto e = event.Parse<GameEventGoal>()) {
                lastGoalTeamId = e->team;
                PlaySound("SFX_goal_1");
                for (PlayerView* v : views_) v->OnGoal(e->team);
                ShakeCamera(0.8f);
            }
            break;
        case GameEventType::PlayerDie:
            if (auto e = event.Parse<GameEventPlayerDie>()) {
                ShakeCamera(0.5f);
                if (userPlayerView && e->playerUid == userPlayerView->uid) Vibrate(0.5f, 1.0f);
            }
            break;
        case GameEventType::PlayerEffect:
            if (auto e = event.Parse<GameEventPlayerEffect>())
                if (PlayerView* v = GetPlayerView(e->playerUid)) {
                    if (e->IsRemoval())
                        v->RemoveEffect(e->effectType);
                    else
                        v->AddEffect(ViewEffect{e->effectType, e->durationInSec, e->durationInSec});
                }
            break;
        case GameEventType::Entity:
            if (auto e = event.Parse<GameEventEntity>()) {
                if (e->enable) {
                    MakeSkillObjectView(*this, *e);
                } else if (auto* entity = FindEntityView(e->entityId)) {
                    engine::Destroy(&entity->gameObject());
                }
            }
            break;
        default: break;
    }
}

void GameManagerView::LateUpdate() {
    room_ = roomSource ? roomSource() : nullptr;
    if (!room_) return;
    if (userUid.empty())
        if (auto* arbiter = GameArbiter::Instance(); arbiter && arbiter->userSeat) userUid = arbiter->userSeat->uid;
    for (std::size_t i = 0; i < room_->players.size(); ++i) {
        const auto& seat = room_->players[i];
        if (!seat || GetPlayerView(seat->uid) || !seat->dynamic || seat->dynamic->playerState == PlayerState::None) continue;
        MakePlayerView(*seat, static_cast<int>(i), 0);
    }
    for (; nextGameEventIndex < room_->gameEvents.size(); ++nextGameEventIndex)
        if (const auto& e = room_->gameEvents[nextGameEventIndex]) HandleEvent(*e);
    const float dt = engine::time().deltaTime;
    for (PlayerView* v : views_) v->OnLateUpdate(dt);
    if (ballView) ballView->Follow(room_->ball.get());
}

void GameManagerView::SetGameState(GameState state) { gameState_ = state; }
void GameManagerView::SetPauseTime(float seconds) { pauseTime_ = seconds; }
std::vector<PlayerView*> GameManagerView::AlivePlayers() const { return {}; }
std::vector<PlayerView*> GameManagerView::GetAllies(const PlayerView*) const { return {}; }
std::vector<PlayerView*> GameManagerView::GetEnemies(const PlayerView*) const { return {}; }
std::vector<PlayerView*> GameManagerView::GetValidEnemies(const PlayerView*) const { return {}; }
std::pair<PlayerView*, float> GameManagerView::GetClosestEnemyAndDistance(const PlayerView*) const { return {nullptr, 0.0f}; }
EntityView* GameManagerView::GetEntity(std::int32_t) const { return nullptr; }
const GameModeSettings* GameManagerView::currentModeSetting() const { return nullptr; }
GameMode GameManagerView::currentMode() const { return GameMode::None; }
void GameManagerView::AddEntity(EntityView*) {}
void GameManagerView::RemoveEntity(EntityView*) {}
void GameManagerView::UpdateScore() {}
void GameManagerView::OnAnimEvent(const std::string&) {}
void GameManagerView::StartIntro() {}
void GameManagerView::SetReady() {}
void GameManagerView::Start() {}
void GameManagerView::FixedUpdate() {}
void GameManagerView::OnDestroy() { Singleton<GameManagerView>::OnDestroy(); }

}  // namespace Velkor
