/*
 * Shows a match by reading the room's record of it. Awake builds what does not depend on the
 * seats: arena, ball and camera; SetUpMatch then makes one view per seat. In each LateUpdate the
 * room is fetched, the events not yet read are handled, and after that the state's behaviour, the
 * player views and the ball are brought up to date. States change through SetGameState, which
 * swaps the active behaviour. The index of the next event is both the reading position and the
 * seed for effects.
 */
#include "view/match/game_manager_view.h"

#include "arbiter/game_arbiter.h"
#include "arbiter/records/game_events.h"
#include "arbiter/records/player_input_events.h"
#include "core/settings/settings_loader.h"
#include "core/startup/bootstrap.h"
#include "engine/audio/sound_player.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene_render/camera_component.h"
#include "engine/scene_render/light.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/trail_renderer.h"
#include "engine/time/time.h"
#include "profile/user/user_manager.h"
#include "rules/modes/game_mode_manager.h"
#include "rules/results/game_reward_system.h"
#include "view/ball/ball_view.h"
#include "view/camera/camera_follow.h"
#include "view/camera/camera_fov_fit.h"
#include "view/camera/camera_shaker.h"
#include "view/camera/camera_toggle.h"
#include "view/camera/intro_camera_controller.h"
#include "view/camera/portrait_turn.h"
#include "view/hud/game_ui.h"
#include "view/look/effect_burst.h"
#include "view/look/match_effects.h"
#include "view/look/palette.h"
#include "view/look/ship_models.h"
#include "view/look/view_assets.h"
#include "view/match/match_analytics.h"
#include "view/match/view_state_behaviours.h"
#include "view/player/character_view.h"
#include "view/player/player_head_ui.h"
#include "view/player/player_view.h"
#include "view/scenery/post_process_compatibility.h"
#include "view/skills/dodge_ball_wall_view.h"
#include "view/skills/skill_views.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

namespace Velkor {
namespace {

// Ships are drawn a little larger than their collision reach, so they read on a small window.
constexpr float kShipScale = 1.7f;
// The capture window's ring: the ships' capture reach (10 units across).
constexpr float kCaptureRingRadius = 5.0f;

// The look of a seat, as the intro's entrances name it: the person's own, the two teams, then
// a hue per rival.
std::string LookId(bool isUser, Team team, int otherPlayerCount) {
    // Being the person's own seat comes before the team. Looks need not be unique: teammates share
    // one, and the fifth rival starts the list again at yellow, since 4 % 4 is 0.
    if (isUser) return "green";
    if (team == Team::Blue) return "blue";
    if (team == Team::Red) return "red";
    static constexpr const char* kRivals[] = {"yellow", "purple", "red", "blue"};
    return kRivals[otherPlayerCount % 4];
}

}  // namespace

GameManagerView::GameManagerView() = default;
GameManagerView::~GameManagerView() = default;

PlayerView* GameManagerView::GetPlayerView(const std::string& uid) const {
    // An empty uid means nobody, so it must not match a seat whose uid is empty too. HandleEvent
    // passes the result on to the behaviours as it is, null included.
    if (uid.empty()) return nullptr;
    for (PlayerView* v : views_)
        if (v->uid == uid) return v;
    return nullptr;
}

std::shared_ptr<PlayerData> GameManagerView::SeatOf(const std::string& uid) const {
    // There is no room before the first LateUpdate has fetched one, and a room may hold empty
    // seats, so both are checked.
    if (!room_) return nullptr;
    for (const auto& p : room_->players)
        if (p && p->uid == uid) return p;
    return nullptr;
}

void GameManagerView::PlaySound(const std::string& clip) {
    // The player is null while HandleEvents catches up quietly, so sounds that should obey that
    // have to go through here.
    if (sound) sound->Play(clip);
}

void GameManagerView::ShakeCamera(float stress) {
    if (cameraShaker) cameraShaker->SetStress(stress);
}

void GameManagerView::Awake() {
    Singleton<GameManagerView>::Awake();
    // A second manager stops here, before it builds a scene of its own beside the first one's.
    if (Instance() != this) return;
    // Sources and hooks that were set before Awake are kept; the defaults fill in only what is
    // still empty.
    if (!roomSource)
        roomSource = [] {
            auto* arbiter = GameArbiter::Instance();
            return arbiter ? arbiter->DrawnGameRoomData() : nullptr;
        };
    if (!startUpFinished) startUpFinished = [] { return Bootstrap::Initialized(); };
    // Each behaviour sits at the index of its state's number, which is how SetGameState looks it
    // up.
    for (std::size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i] = MakeViewBehaviour(static_cast<GameState>(i), this);
    // When the loader returns nothing, the settings keep the values they already had.
    if (auto s = ResourceSettingsLoader<TeamSoccerSettings>().LoadOrDefault()) teamSoccerSettings = *s;
    if (auto s = ResourceSettingsLoader<DodgeBallSettings>().LoadOrDefault()) dodgeBallSettings = *s;
    auto* arena = BuildArenaLook(layout, &gameObject());
    // The pulse is attached to an object that BuildArenaLook made, so the arena has to exist
    // first.
    if (auto* modes = GameModeManager::Instance(); modes && modes->CurrentMode() == GameMode::DodgeBall) MakeDodgeBallWall(arena);
    if (!makeWallHitEffect)
        makeWallHitEffect = [this](glm::vec3 at, glm::vec3 normal) {
            // The burst starts one unit above the floor and flies off along the wall's normal. The
            // event's index as seed gives each hit its own pattern, and the same one whenever the
            // same record is shown. The parent is read at the time of the hit, so it may be
            // created after this hook.
            SpawnBurst(entitiesParent, at + glm::vec3(0.0f, 1.0f, 0.0f), normal, Palette::Lines, 10, 55.0f, static_cast<std::uint32_t>(nextGameEventIndex));
        };
    entitiesParent = engine::GameObject::Create("Entities", &gameObject());
    MakeBallView();
    MakeCamera();
}

// The timed mode's wall edges pulse in the last seconds of play.
void GameManagerView::MakeDodgeBallWall(engine::GameObject* arena) {
    auto* edges = arena->Find("WallEdges");
    auto* renderer = edges ? edges->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!renderer) return;
    renderer->material = std::make_shared<engine::Material>(*renderer->material);  // its own, so the pulse dims only the walls
    auto* wall = edges->AddComponent<DodgeBallWallView>();
    wall->renderer = renderer;
    // The clock and the state are handed over as functions, so the wall reads the current values
    // each time instead of a copy from Awake.
    wall->remainTime = [this] { return remainTime; };
    wall->playing = [this] { return gameState_ == GameState::Playing; };
}

void GameManagerView::MakeBallView() {
    auto& assets = ViewAssets::Get();
    auto* ball = engine::GameObject::Create("BallView", &gameObject());
    ballView = ball->AddComponent<BallView>();
    ballView->gameManager = this;
    ballView->neutralColor = Palette::BallFree;
    ball->transform().SetLocalPosition({0.0f, -50.0f, 0.0f});  // out of sight until the first record
    auto* body = engine::GameObject::Create("Body", ball);
    // The unit sphere becomes a ball of radius 1.5, and lifting it by the same 1.5 rests it on the
    // floor.
    body->transform().SetLocalScale(glm::vec3(1.5f));
    body->transform().SetLocalPosition({0.0f, 1.5f, 0.0f});
    ballView->body = body->AddComponent<engine::MeshRenderer>(assets.sphere, assets.unlit);
    auto* arrow = engine::GameObject::Create("Arrow", ball);
    // The arrow runs from 3.2 to 5 units out, so it starts clear of the ball's radius of 1.5.
    auto arrowMesh = std::make_shared<engine::MeshData>(engine::MakeExtrusion({{0.0f, 5.0f}, {1.0f, 3.2f}, {-1.0f, 3.2f}}, 0.1f));
    ballView->arrowSpriteRenderer = arrow->AddComponent<engine::MeshRenderer>(arrowMesh, assets.unlit);
    ballView->light = ball->AddComponent<engine::Light>();
    ballView->light->type = engine::Light::Type::Point;
    ballView->trail = ball->AddComponent<engine::TrailRenderer>(assets.glow);
    ballView->trail->startWidth = ballView->initialTrailWidth;
    // A dark shadow under the ball keeps a white ball readable over the white lines.
    auto* shadow = engine::GameObject::Create("Shadow", ball);
    // At 0.04 the disc lies above the grid's top at 0.01 and the half-way line's at 0.03, so it
    // covers both. Its radius of 2.6 leaves a dark border of 1.1 around the ball when seen from
    // above.
    shadow->transform().SetLocalPosition({0.0f, 0.04f, 0.0f});
    shadow->transform().SetLocalScale({2.6f, 1.0f, 2.6f});
    shadow->AddComponent<engine::MeshRenderer>(assets.disc, assets.unlit)->tint = Palette::Hex(0x0B121B);
    ballView->holderMarker = engine::GameObject::Create("HolderMarker", ball);
    ballView->holderMarker->AddComponent<engine::MeshRenderer>(assets.ring, assets.glow);
    ballView->holderMarker->SetActive(false);
}

void GameManagerView::MakeCamera() {
    cameraObject = engine::GameObject::Create("MainCamera", &gameObject());
    auto* camera = cameraObject->AddComponent<engine::CameraComponent>();
    camera->clearColor = Palette::Hex(0x0E1622);
    // This camera is a scratch value: it works out the rotation that looks from the default offset
    // at the arena's centre, and only that rotation is used.
    engine::Camera look;
    look.LookAt(CameraFollow::kDefaultOffset, glm::vec3(0.0f));
    cameraObject->transform().SetPosition(CameraFollow::kDefaultOffset);
    cameraObject->transform().SetRotation(look.rotation);
    cameraShaker = cameraObject->AddComponent<CameraShaker>();
    auto* follow = cameraObject->AddComponent<CameraFollow>();
    follow->gameManager = this;
    follow->cameraShaker = cameraShaker;
    follow->arena = layout;
    follow->viewTurn = PortraitTurnDegrees(screen);
    auto* fov = cameraObject->AddComponent<CameraFovAspect>();
    fov->horizontalFoV = CameraFollow::kHorizontalFoV;
    fov->screen = screen;
    // The field-of-view fit has to agree with the follower about whether the view is turned, so it
    // reads the turn just set there and must come after it.
    fov->turned = follow->viewTurn != 0.0f;
    auto* toggle = cameraObject->AddComponent<CameraToggle>();
    toggle->cameraFollow = follow;
    toggle->cameraShaker = cameraShaker;
    // The intro drives the follower and the toggle, so both are made before it. Its named events
    // come back to OnAnimEvent, which shows the ships and reports readiness.
    introCameraController = cameraObject->AddComponent<IntroCameraController>();
    introCameraController->cameraFollow = follow;
    introCameraController->cameraToggle = toggle;
    introCameraController->onEvent = [this](const std::string& name) { OnAnimEvent(name); };
    auto* post = cameraObject->AddComponent<PostProcessCompatibility>();
    post->graphicQuality = graphicQuality;
    post->apply = postProcessing;
    // The refresh comes after both the quality and the callback are set, as it is meant to work
    // with them.
    post->Refresh();
    auto* sun = engine::GameObject::Create("Sun", &gameObject());
    sun->transform().SetLocalEulerAngles({55.0f, 30.0f, 0.0f});
    auto* light = sun->AddComponent<engine::Light>();
    light->type = engine::Light::Type::Directional;
    light->intensity = 0.75f;
}

// Returns null when the mode is known and has no such seat index. Without mode settings the check
// is skipped, and the view stays at its parent's origin unless the seat has a position of its own.
PlayerView* GameManagerView::MakePlayerView(const PlayerData& seat, int seatIndex, int otherPlayerCount) {
    const auto mode = currentModeSetting();
    if (mode && (seatIndex < 0 || seatIndex >= mode->PlayerCount())) {
        engine::Log::Error("[GameManagerView:MakePlayerView] invalid player index {0}, currentModeSetting.playerInfos.Count {1}", seatIndex,
                           mode->PlayerCount());
        return nullptr;
    }
    auto& assets = ViewAssets::Get();
    auto* root = engine::GameObject::Create(seat.displayName + " View", &gameObject());
    // The seat's own start, else where its seat last said it is.
    if (mode && mode->playerInfos[static_cast<std::size_t>(seatIndex)]) {
        const auto& info = *mode->playerInfos[static_cast<std::size_t>(seatIndex)];
        root->transform().SetLocalPosition(info.position);
        root->transform().SetLocalEulerAngles(info.rotation);
    }
    // A seat that already has a state has been playing, so its recorded position replaces the
    // mode's start position.
    if (seat.dynamic && seat.dynamic->playerState != PlayerState::None) root->transform().SetPosition(seat.dynamic->position);
    auto* view = root->AddComponent<PlayerView>();
    view->lookId = LookId(seat.uid == userUid, seat.team, otherPlayerCount);
    view->uid = seat.uid;
    view->_displayName = seat.displayName;
    view->teamId = seat.team;
    view->characterId = seat.characterId;
    // With an empty user uid, as in a watched match, no seat counts as the person's, not even one
    // whose uid is empty.
    view->isCurrentUser = !userUid.empty() && seat.uid == userUid;
    view->color = Palette::TeamColor(seat.team, seatIndex);
    view->teamMark = Palette::TeamMark(seat.team, seatIndex);
    view->gameManager = this;

    auto* body = engine::GameObject::Create("Body", root);
    view->modelObjectHolder = body;
    auto* model = engine::GameObject::Create("Model", body);
    auto* character = model->AddComponent<CharacterView>();
    character->player = view;
    // The material is copied per ship, so changing it for one leaves the others and the shared
    // asset alone. The mesh is also made per seat, because hull and trim colours are stored in its
    // vertices.
    character->material = std::make_shared<engine::Material>(*assets.lit);
    auto ship = std::make_shared<engine::MeshData>(MakeShip(seat.characterId, Palette::CharacterColor(seat.characterId), view->color));
    character->renderer = model->AddComponent<engine::MeshRenderer>(ship, character->material);
    model->transform().SetLocalPosition({0.0f, 0.4f, 0.0f});
    model->transform().SetLocalScale(glm::vec3(kShipScale));
    auto* thruster = engine::GameObject::Create("Thruster", model);
    // The offset is in the model's space, which is scaled by 1.7, so the flame sits 2.2 * 1.7 =
    // 3.74 units behind the ship's centre.
    thruster->transform().SetLocalPosition({0.0f, 0.4f, -2.2f});
    auto* flame = engine::GameObject::Create("Flame", thruster);
    flame->transform().SetLocalScale(glm::vec3(0.45f));
    character->thruster = thruster->AddComponent<engine::MeshRenderer>();
    flame->AddComponent<engine::MeshRenderer>(assets.sphere, assets.glow)->tint = glm::vec4(glm::vec3(view->color) * 0.6f, 1.0f);
    view->characterView = character;

    auto* ring = engine::GameObject::Create("TeamRing", body);
    // The ring mesh has radius 1, so the scale is its radius. The person's extra ring is wider,
    // 5.2, and lies 0.01 higher, so the two do not fight for the same depth.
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
    // The pass is set on each renderer by itself, which is why the flame is listed although it
    // hangs below the model.
    for (auto* part : {model, flame, ring, capture})
        if (auto* r = part->GetComponent<engine::MeshRenderer>()) r->pass = engine::FramePass::Ships;
    if (view->userIndicator)
        if (auto* r = view->userIndicator->GetComponent<engine::MeshRenderer>()) r->pass = engine::FramePass::Ships;

    view->headUIHolder = engine::GameObject::Create("HeadUIHolder", body);
    view->headUIHolder->transform().SetLocalPosition({0.0f, 3.0f, 2.5f});
    // The label is a child of the root, not of the body, while its anchor above is part of the
    // body.
    auto* label = engine::GameObject::Create("HeadUI", root);
    auto* head = label->AddComponent<PlayerHeadUI>();
    head->font = font;
    head->fontTexture = fontTexture;
    head->SetPlayer(view);
    head->layout = &headLabels_;
    // The shared list holds plain pointers to the labels, so SetUpMatch has to empty it whenever
    // it destroys the views.
    headLabels_.labels.push_back(head);

    if (gameUI) gameUI->AddPlayerUI(head);
    // Hidden until the intro brings it in.
    if (introCameraController && playIntro) root->SetActive(false);
    if (view->isCurrentUser) userPlayerView = view;
    views_.push_back(view);
    return view;
}

// Each case parses the event into its own record and does nothing if that fails. Events that need
// a behaviour are dropped while no state is active.
void GameManagerView::HandleEvent(const GameEventData& event) {
    switch (event.type) {
        case GameEventType::State:
            if (auto e = event.Parse<GameEventState>()) SetGameState(e->state);
            break;
        case GameEventType::PlayerDie:
            if (auto e = event.Parse<GameEventPlayerDie>(); e && gameBehaviour_)
                gameBehaviour_->OnPlayerDie(GetPlayerView(e->playerUid), e->attackPlayerUid);
            break;
        case GameEventType::Goal:
            if (auto e = event.Parse<GameEventGoal>(); e && gameBehaviour_) gameBehaviour_->OnBallHitGoal(e->team);
            break;
        case GameEventType::HitWall:
            if (auto e = event.Parse<GameEventHitWall>()) {
                if (makeWallHitEffect) makeWallHitEffect(e->position, e->normal);
                if (!wallHitSoundName.empty()) PlaySound(wallHitSoundName);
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
                    // These three types are the ones drawn as entities here; any other type is
                    // logged and gets no view.
                    if (e->objectType == GameObjectType::Laser || e->objectType == GameObjectType::Emp || e->objectType == GameObjectType::Bomb)
                        AddEntity(MakeSkillObjectView(*this, *e));
                    else
                        engine::Log::Error("Can't handle game object event type {0}", static_cast<int>(e->objectType));
                } else if (auto* entity = GetEntity(e->entityId)) {
                    // GetEntity passes over views already being destroyed, so a second removal for
                    // the same id finds nothing and does no harm.
                    engine::Destroy(&entity->gameObject());
                }
            }
            break;
        case GameEventType::Shoot:
            if (auto e = event.Parse<GameEventPlayerShoot>(); e && gameBehaviour_) gameBehaviour_->OnPlayerShoot(GetPlayerView(e->playerUid));
            break;
        default: engine::Log::Error("Can't handle game event type {0}", static_cast<int>(event.type)); break;
    }
}

void GameManagerView::HandleEvents() {
    // An event is passed only once handled, so a missing room holds the queue for a later frame.
    if (!room_) return;
    // The quiet flag is used up by this call. A backlog is then handled with sound and vibration
    // taken away, so state, effects and entities catch up without all the noise at once; both are
    // put back after the loop.
    const bool quiet = std::exchange(quietCatchUp, false);
    auto* heard = std::exchange(sound, quiet ? nullptr : sound);
    auto felt = quiet ? std::exchange(vibrate, nullptr) : nullptr;
    // The index moves on after the event is handled, so effects spawned meanwhile are seeded with
    // that event's own index. Empty entries are skipped but still counted, which keeps the index
    // in step with the record.
    while (nextGameEventIndex < room_->gameEvents.size()) {
        if (const auto& e = room_->gameEvents[nextGameEventIndex]) HandleEvent(*e);
        ++nextGameEventIndex;
    }
    if (!quiet) return;
    sound = heard;
    vibrate = std::move(felt);
    // Slow motion and shaking started by the backlog belong to moments already past, so both are
    // cleared before the live match goes on.
    SetPauseTime(0.0f);
    ShakeCamera(0.0f);
}

void GameManagerView::LateUpdate() {
    room_ = roomSource ? roomSource() : nullptr;
    auto* watchedBy = GameArbiter::Instance();
    // The uid is looked up until one is found, and before the events, since views made later
    // compare their seat with it. The arbiter's seat comes before the signed-in user. A watched
    // match leaves the uid empty on purpose, so no ship is treated as the person's.
    if (room_ && userUid.empty() && !(watchedBy && watchedBy->Watched())) {
        if (auto* arbiter = watchedBy; arbiter && arbiter->userSeat)
            userUid = arbiter->userSeat->uid;
        else if (auto* users = UserManager::Instance(); users && users->CurrentUser())
            userUid = users->CurrentUser()->userId;
    }
    HandleEvents();
    if (gameBehaviour_) gameBehaviour_->Update(frameTime());
    const float dt = engine::time().deltaTime;
    // Views are updated after the events, so one created by an event in this frame is already
    // placed before it is drawn.
    for (PlayerView* v : views_) v->OnLateUpdate(dt);
    if (ballView && room_) ballView->Follow(room_->ball.get());
}

float GameManagerView::frameTime() const { return engine::time().deltaTime; }

void GameManagerView::SetGameState(GameState state) {
    // A repeated state is ignored, so a behaviour is not left and entered again by the same state
    // arriving twice.
    if (state == gameState_) return;
    const GameState previous = gameState_;
    gameState_ = state;
    // The new state is stored before the old behaviour's Exit runs, so code called from Exit or
    // Enter already reads the new one; Enter is told the previous state instead.
    if (gameBehaviour_) gameBehaviour_->Exit(state);
    const auto index = static_cast<std::size_t>(state);
    // A state without a slot leaves no active behaviour, and callers check for that.
    gameBehaviour_ = index < behaviours_.size() ? behaviours_[index].get() : nullptr;
    if (gameBehaviour_) gameBehaviour_->Enter(previous);
    OnStateChanged.Invoke(this, state);
}

void GameManagerView::SetPauseTime(float seconds) {
    pauseTime_ = seconds;
    // Longer pauses run slower: 0.2 seconds gives 0.1 / 0.2 = half speed, 1 second gives a tenth,
    // and the limits keep the scale between 0.1 and 1. At 0.1 seconds or less the game runs at
    // full speed.
    engine::time().timeScale = seconds > 0.0f ? std::max(0.1f, std::min(1.0f, 0.1f / seconds)) : 1.0f;
}

void GameManagerView::FixedUpdate() {
    if (pauseTime_ <= 0.0f) return;
    // Counting down through SetPauseTime works out the scale again at each step, so the game
    // speeds up as the pause runs out and is back at 1 when it reaches zero.
    SetPauseTime(std::max(0.0f, pauseTime_ - engine::time().fixedDeltaTime));
}

std::vector<PlayerView*> GameManagerView::AlivePlayers() const {
    std::vector<PlayerView*> alive;
    for (PlayerView* v : views_)
        if (v->playerState() != PlayerState::Die) alive.push_back(v);
    return alive;
}

// The person's own view is left out whichever view is asked about, so this is not simply the
// opposite of GetEnemies.
std::vector<PlayerView*> GameManagerView::GetAllies(const PlayerView* view) const {
    std::vector<PlayerView*> out;
    for (PlayerView* v : views_)
        if (!v->IsEnemyAganist(view) && v != userPlayerView) out.push_back(v);
    return out;
}

std::vector<PlayerView*> GameManagerView::GetEnemies(const PlayerView* view) const {
    std::vector<PlayerView*> out;
    for (PlayerView* v : views_)
        if (v->IsEnemyAganist(view)) out.push_back(v);
    return out;
}

// Narrows the enemies to those alive and visible from `view`, so a hidden ship cannot be picked by
// what is built on this, such as the closest-enemy search.
std::vector<PlayerView*> GameManagerView::GetValidEnemies(const PlayerView* view) const {
    std::vector<PlayerView*> out;
    for (PlayerView* v : GetEnemies(view))
        if (v->playerState() != PlayerState::Die && v->IsVisibleFrom(view)) out.push_back(v);
    return out;
}

std::pair<PlayerView*, float> GameManagerView::GetClosestEnemyAndDistance(const PlayerView* view) const {
    // Without a valid enemy the result is null with the largest float as distance, so a range
    // check on the distance alone also fails. At equal distances the first one found stays.
    std::pair<PlayerView*, float> best{nullptr, std::numeric_limits<float>::max()};
    if (!view) return best;
    for (PlayerView* v : GetValidEnemies(view)) {
        const float d = glm::distance(v->shownPosition(), view->shownPosition());
        if (d < best.second) best = {v, d};
    }
    return best;
}

EntityView* GameManagerView::GetEntity(std::int32_t entityId) const {
    for (EntityView* e : entities)
        if (e && e->entityId == entityId && !e->isDestroying()) return e;
    return nullptr;
}

void GameManagerView::AddEntity(EntityView* view) {
    if (!view) return;
    // Entities are gathered under one parent when it exists; the list itself holds plain pointers,
    // and RemoveEntity has to take a view out before its pointer goes stale.
    if (entitiesParent) view->transform().SetParent(&entitiesParent->transform());
    entities.push_back(view);
}

void GameManagerView::RemoveEntity(EntityView* view) { std::erase(entities, view); }

std::shared_ptr<const GameModeSettings> GameManagerView::currentModeSetting() const {
    auto* modes = GameModeManager::Instance();
    return modes ? modes->GetModeSetting(currentMode()) : nullptr;
}

GameMode GameManagerView::currentMode() const {
    // The room's own mode decides once it is known; until then the mode manager's answer stands
    // in, which covers calls made before the first room arrives.
    if (room_ && room_->mode != GameMode::None) return room_->mode;
    auto* modes = GameModeManager::Instance();
    return modes ? modes->CurrentMode() : GameMode::None;
}

void GameManagerView::UpdateScore() {
    if (gameUI) gameUI->UpdateScore();
    std::optional<Team> winner;
    switch (currentMode()) {
        case GameMode::DodgeBall:
            // The timed mode has no winner until the clock has gone below zero; exactly zero still
            // counts as play.
            if (remainTime >= 0.0f) return;
            // A draw after time keeps the match open. The flag makes the announcement happen once,
            // and the next call with unequal scores ends the match.
            if (teamBlueScore == teamRedScore) {
                if (!suddenDeath) {
                    suddenDeath = true;
                    if (gameUI) gameUI->OnSuddenDeath();
                }
                return;
            }
            winner = teamRedScore > teamBlueScore ? Team::Red : Team::Blue;
            break;
        case GameMode::TeamSoccer:
            // Blue is tested first, so it would win if both teams had reached the winning score.
            if (teamBlueScore >= teamSoccerSettings.winScore)
                winner = Team::Blue;
            else if (teamRedScore >= teamSoccerSettings.winScore)
                winner = Team::Red;
            break;
        default: break;
    }
    if (!winner) return;
    // Winning takes a view of the person's on the winning team; in any other case the state
    // becomes Defeat.
    SetGameState(userPlayerView && userPlayerView->teamId == *winner ? GameState::Win : GameState::Defeat);
}

void GameManagerView::SetUpMatch() {
    // The old views go first, together with the lists and the pointer that refer to them, so
    // setting up again cannot leave a stale one behind.
    for (PlayerView* v : views_) engine::Destroy(&v->gameObject());
    views_.clear();
    headLabels_.labels.clear();
    userPlayerView = nullptr;
    if (!room_) return;
    // Counts the seats that are not the person's, which picks the rivals' looks without a gap.
    // With the person in the second of four seats, the others get 0, 1 and 2: yellow, purple and
    // red if they have no team.
    int others = 0;
    for (std::size_t i = 0; i < room_->players.size(); ++i) {
        const auto& seat = room_->players[i];
        if (!seat) continue;
        // The position in the room's list is the seat index, so an empty seat is skipped without
        // moving the later ones.
        MakePlayerView(*seat, static_cast<int>(i), others);
        if (seat->uid != userUid) ++others;
    }
    if (gameUI) gameUI->OnSetUp();
    if (currentMode() == GameMode::DodgeBall) remainTime = dodgeBallSettings.playTime;
    LogMatchStart(*room_, currentMode(), userUid);
}

void GameManagerView::StartIntro() {
    if (introCameraController && playIntro) {
        std::vector<std::string> looks;
        // Each look is listed once, because one entrance shows all the views that share it.
        for (PlayerView* v : views_)
            if (std::find(looks.begin(), looks.end(), v->lookId) == looks.end()) looks.push_back(v->lookId);
        introCameraController->director = IntroCameraController::MakeArenaFlight(looks, layout.halfLength);
        introCameraController->PlayIntro();
    } else {
        // Without an intro nothing else would reveal the ships or report readiness, so both happen
        // at once.
        for (PlayerView* v : views_) v->gameObject().SetActive(true);
        SetReady();
    }
}

void GameManagerView::SetReady() {
    // Readiness is reported only in the Ready state, so an intro that ends late sends nothing.
    // With no user uid there is no seat to report for.
    if (gameState_ != GameState::Ready) return;
    if (auto* arbiter = GameArbiter::Instance(); arbiter && !userUid.empty())
        arbiter->AddPlayerInputEvent(userUid, PlayerInputEventReady{});
}

void GameManagerView::OnAnimEvent(const std::string& eventName) {
    if (!introCameraController) return;
    constexpr std::string_view kShow = "ShowPlayer_";
    if (eventName == "IntroEnd") {
        SetReady();
        introCameraController->SwitchToNormal();
    } else if (eventName.rfind(kShow, 0) == 0) {
        // What follows the prefix is the look to show: "ShowPlayer_blue" shows each view whose
        // look is "blue".
        const std::string look = eventName.substr(kShow.size());
        for (PlayerView* v : views_)
            if (v->lookId == look) v->Show();
    } else {
        engine::Log::Error("[GameManagerView:OnAnimEvent] can't handle eventName " + eventName);
    }
}

// Ranks count from 0 for the winner, so a beaten team is 1. In last man standing the rank is the
// number of rivals still alive: with two left, the person is ranked 2, in third place. Other modes
// have no rank and give -1.
int GameManagerView::DefeatRank() const {
    const auto settings = currentModeSetting();
    if (settings && settings->teamMode) return 1;
    if (currentMode() != GameMode::LastManStanding) return -1;
    // Behind every rival still flying.
    int ahead = 0;
    for (const PlayerView* v : AlivePlayers())
        if (v != userPlayerView) ++ahead;
    return ahead;
}

void GameManagerView::PlayGoalEffect(Team goalHit, Team scorer) {
    SpawnGoalEffect(entitiesParent, layout, goalHit, Palette::TeamColor(scorer, 0), static_cast<std::uint32_t>(nextGameEventIndex));
}

void GameManagerView::LeaveMatch() {
    // Leaving counts as a defeat, unless a result has been recorded already or the person has left
    // before.
    if (left_ || gameResult_) return;
    ShowResult(GameResultType::Defeated);
    // Set after ShowResult, which returns at once when the flag is on. From here on, later results
    // of the match are ignored.
    left_ = true;
}

void GameManagerView::ShowResult(GameResultType type) {
    if (left_) return;
    {
        const glm::vec3 at = userPlayerView ? userPlayerView->shownPosition() : glm::vec3(0.0f);
        const glm::vec4 color = userPlayerView ? userPlayerView->color : Palette::White;
        SpawnResultEffect(entitiesParent, layout, type == GameResultType::Win, at, color, static_cast<std::uint32_t>(nextGameEventIndex));
    }
    const GameMode mode = currentMode();
    const auto settings = currentModeSetting();
    // The tutorial and a match without a view of the person's record no result or reward; they
    // still get the effect above and the poses below.
    if (mode != GameMode::Tutorial && userPlayerView) {
        auto result = std::make_shared<GameResult>();
        if ((settings && settings->teamMode) || mode == GameMode::LastManStanding) {
            result->rank = type == GameResultType::Win ? 0 : DefeatRank();
        } else {
            engine::Log::Error("Can't calculate user rank");
            result->rank = -1;
        }
        result->type = type;
        result->uid = userPlayerView->uid;
        // The numbers are copied into the result's own stats, so later changes to the view's do
        // not reach it.
        if (userPlayerView->stats) *result->stats = *userPlayerView->stats;
        result->gameMode = mode;
        result->playTime = playTime;
        if (auto* users = UserManager::Instance()) result->characterId = users->SelectedCharacterId();
        std::optional<UserCharacterData> before;
        // Holding the room here keeps it alive for the log even if the member changes meanwhile.
        // The callback refers to locals of this call, so it must run before ApplyGameResult
        // returns.
        const auto room = room_;
        reward_ = GameRewardSystem::ApplyGameResult(
            result,
            [&](const GameResult& r, const GameRewardResult& reward) {
                if (room) LogMatchEnd(*room, mode, userUid, r, reward, teamBlueScore, teamRedScore);
            },
            &before);
        gameResult_ = result;
        if (gameUI) gameUI->OnResult(result, reward_, before.value_or(UserCharacterData{}));
    }
    for (PlayerView* v : views_) {
        const bool enemy = userPlayerView && v->IsEnemyAganist(userPlayerView);
        const bool won = type == GameResultType::Win;
        // On a win the enemies show defeat and the rest victory, and on a loss the reverse.
        // Without a view of the person's nobody counts as an enemy, so all show the same outcome.
        if (enemy ? won : !won)
            v->OnDefeat();
        else
            v->OnWin();
    }
}

void GameManagerView::Start() {
    // The time scale belongs to the engine, not to this object, so it is put back to normal before
    // the first state begins.
    SetPauseTime(0.0f);
    SetGameState(GameState::Initializing);
}

void GameManagerView::OnDestroy() {
    // A match may end in slow motion, and the scale would stay that way for whatever follows. A
    // duplicate manager leaves it alone, since the active one may be using it.
    if (Instance() == this) engine::time().timeScale = 1.0f;
    Singleton<GameManagerView>::OnDestroy();
}

}  // namespace Velkor
