#pragma once

#include "arbiter/records/game_room_data.h"
#include "core/startup/singleton.h"
#include "core/types/game_enums.h"
#include "core/types/game_result_type.h"
#include "engine/render/canvas.h"
#include "engine/util/event.h"
#include "rules/modes/game_mode_settings.h"
#include "rules/results/game_result.h"
#include "view/look/arena_look.h"
#include "view/player/head_label_layout.h"

#include <glm/glm.hpp>

#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class FontAtlas;
class SoundPlayer;
}  // namespace engine

namespace Velkor {

class BallView;
class BaseBehaviour;
class CameraShaker;
class EntityView;
class GameUI;
class IntroCameraController;
class PlayerView;

// The match as the person on this device sees it: it follows the room record's events one by one,
// keeps its own copy of the game state and the score, makes the pilot, ball and skill object views,
// drives the HUD, camera shake, slow motion, vibration and sounds, and judges and applies this
// person's result. It reads the room and never the simulation that writes it.
class GameManagerView : public Singleton<GameManagerView> {
public:
    GameManagerView();
    ~GameManagerView() override;

    // --- Set by the scene before the view wakes ---
    // Where the room comes from; by default the running arbiter's latest room.
    std::function<std::shared_ptr<GameRoomData>()> roomSource;
    // The person's seat on this device; empty on a device that only watches. Taken from the current
    // user (else the arbiter's seat) when not given.
    std::string userUid;
    ArenaLayout layout;
    engine::FontAtlas* font = nullptr;  // none: labels are laid out but not drawn
    engine::TextureHandle fontTexture;
    std::function<void(float seconds, float intensity)> vibrate;
    engine::SoundPlayer* sound = nullptr;  // none: silent
    glm::ivec2 screen{1280, 720};
    int graphicQuality = 2;                         // the stored preference
    std::function<void(int level)> postProcessing;  // the device's switch
    bool playIntro = true;                          // the camera flight before the count-down
    engine::Ref<GameUI> gameUI;                     // none: a match with no HUD (tests, demos); it may go before the view
    // Where the ball hits a wall: an effect at the point, turned along the wall's normal.
    std::function<void(glm::vec3 position, glm::vec3 normal)> makeWallHitEffect;
    std::string wallHitSoundName = "SFX_wallHit";
    // Whether the start-up finished; by default the bootstrap's flag.
    std::function<bool()> startUpFinished;
    // The flying bolts of a kill by this person, from where the victim died.
    std::function<void(glm::vec3 position)> spawnBolts;
    TeamSoccerSettings teamSoccerSettings;
    DodgeBallSettings dodgeBallSettings;

    // --- What others read ---
    BallView* ballView = nullptr;
    PlayerView* userPlayerView = nullptr;
    CameraShaker* cameraShaker = nullptr;
    engine::GameObject* cameraObject = nullptr;
    engine::GameObject* entitiesParent = nullptr;
    IntroCameraController* introCameraController = nullptr;
    Team lastGoalTeamId = Team::None;
    int teamBlueScore = 0;
    int teamRedScore = 0;
    float remainTime = -1.0f;  // seconds left in a timed mode; below 0: no timer
    bool suddenDeath = false;
    float playTime = 0.0f;
    std::size_t nextGameEventIndex = 0;
    std::vector<EntityView*> entities;
    // Where a watched match's camera looks, with no ship of this person's to follow: the seat
    // with this uid, or the whole arena when it is empty.
    std::string watchedUid;
    // A watched match opened part-way: the events up to its first record are handled quietly (no
    // sound, rumble, shake or slow motion for what happened before the watcher came in).
    bool quietCatchUp = false;
    // Raised after every change of the game state.
    engine::Event<GameManagerView*, GameState> OnStateChanged;

    GameState gameState() const { return gameState_; }
    void SetGameState(GameState state);
    float pauseTime() const { return pauseTime_; }
    void SetPauseTime(float seconds);

    // The pilot views in the room's seat order.
    const std::vector<PlayerView*>& GetPlayers() const { return views_; }
    std::vector<PlayerView*> AlivePlayers() const;
    PlayerView* GetPlayerView(const std::string& uid) const;
    // The ship the camera follows: the person's, else the one watched; none: the whole arena.
    PlayerView* CameraSubject() const { return userPlayerView ? userPlayerView : GetPlayerView(watchedUid); }
    std::vector<PlayerView*> GetAllies(const PlayerView* view) const;
    std::vector<PlayerView*> GetEnemies(const PlayerView* view) const;
    std::vector<PlayerView*> GetValidEnemies(const PlayerView* view) const;
    std::pair<PlayerView*, float> GetClosestEnemyAndDistance(const PlayerView* view) const;
    PlayerView* GetClosestEnemy(const PlayerView* view) const { return GetClosestEnemyAndDistance(view).first; }
    EntityView* GetEntity(std::int32_t entityId) const;
    std::shared_ptr<PlayerData> SeatOf(const std::string& uid) const;
    const std::shared_ptr<GameRoomData>& room() const { return room_; }
    std::shared_ptr<const GameModeSettings> currentModeSetting() const;
    GameMode currentMode() const;

    // --- Commands ---
    void ShakeCamera(float stress);
    void PlaySound(const std::string& clip);
    void Vibrate(float seconds, float intensity) {
        if (vibrate) vibrate(seconds, intensity);
    }
    void AddEntity(EntityView* view);
    void RemoveEntity(EntityView* view);
    void UpdateScore();
    void OnAnimEvent(const std::string& eventName);
    void StartIntro();
    void SetReady();
    PlayerView* MakePlayerView(const PlayerData& seat, int playerIndex, int otherPlayerCount);
    // The match set-up of the Ready state: a view per seat of the room, the HUD, the timer.
    void SetUpMatch();
    // The hit goal's effect, in the scoring side's colour.
    void PlayGoalEffect(Team goalHit, Team scorer);
    // The result step: this person's result, rewards applied to the profile, the HUD told.
    void ShowResult(GameResultType type);
    // The person leaves before the match is over: a defeat at the place the seat holds now (its
    // rank), applied at once; whatever the match does after is no longer this person's.
    void LeaveMatch();
    bool leftMatch() const { return left_; }
    // The rank (from 0) a defeat now gives the person's seat.
    int DefeatRank() const;
    // This frame's length, as the behaviours count it.
    float frameTime() const;
    // The result applied, once a result state is reached; none before.
    const std::shared_ptr<const GameResult>& gameResult() const { return gameResult_; }
    const GameRewardResult& reward() const { return reward_; }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    friend class BaseBehaviour;
    bool left_ = false;
    void HandleEvent(const GameEventData& event);
    void MakeBallView();
    void MakeDodgeBallWall(engine::GameObject* arena);
    void MakeCamera();

    void HandleEvents();

    std::shared_ptr<const GameResult> gameResult_;
    GameRewardResult reward_;
    std::shared_ptr<GameRoomData> room_;
    std::vector<PlayerView*> views_;
    HeadLabelLayout headLabels_;
    std::array<std::unique_ptr<BaseBehaviour>, 11> behaviours_;
    BaseBehaviour* gameBehaviour_ = nullptr;
    GameState gameState_ = GameState::None;
    float pauseTime_ = 0.0f;
};

}  // namespace Velkor
