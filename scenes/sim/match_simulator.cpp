/*
 * Plays matches one after another and gives a JSON record of each. Begin loads the mode's scene
 * with a seeded context, Step runs one frame per call until it returns false, and End reads the
 * outcome, stores rewards and a recording if asked, and returns to the title scene. RunMatch does
 * all three. The state between these calls is in run_, so Step and End need a Begin before them,
 * and End leaves run_ empty.
 */
#include "scenes/sim/match_simulator.h"

#include "ai/ai_factory.h"
#include "ai/ai_player_base.h"
#include "arbiter/game_arbiter.h"
#include "core/json/json_form.h"
#include "engine/io/files.h"
#include "engine/util/random.h"
#include "match/context/solo_match_context.h"
#include "match/game_manager.h"
#include "pilot/player/player.h"
#include "profile/user/user_manager.h"
#include "rules/modes/game_mode_manager.h"
#include "rules/results/game_reward_system.h"
#include "scenes/runtime/game_runtime.h"
#include "scenes/runtime/next_match_context.h"

#include <stdexcept>

namespace Velkor {
namespace {

bool IsResult(GameState s) { return s == GameState::Win || s == GameState::Defeat || s == GameState::Draw; }

// What the room last heard from the seat: a result puts every pilot out of play, but a dead one's
// last word was its death.
bool IsAliveInRoom(const GameArbiter* arbiter, const std::string& uid) {
    // With no arbiter, no such seat or no dynamic part, the pilot counts as not alive.
    auto seat = arbiter ? arbiter->GetPlayerData(uid) : nullptr;
    return seat && seat->dynamic && seat->dynamic->playerState != PlayerState::Die;
}

nlohmann::ordered_json TeamName(Team t) {
    return t == Team::None ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(engine::EnumToString(t));
}

}  // namespace

// Needs the match scene still loaded, as it reads the pilots and asks the arbiter about each. End
// therefore calls it before going back to Title.
nlohmann::ordered_json MatchSimulator::ApplyToProfile(GameManager& match, GameState end, double played) {
    auto result = std::make_shared<GameResult>();
    result->type = end == GameState::Win ? GameResultType::Win : GameResultType::Defeated;
    result->gameMode = options_.mode;
    // The user's placing: 0 for a win, 1 for a team loss, the pilots still alive for a free-for-all loss.
    const bool teams = match.CurrentModeSetting() && match.CurrentModeSetting()->teamMode;
    int alive = 0;
    // Each bool adds 0 or 1. A free-for-all lost with 3 pilots still alive gives rank 3.
    for (Player* p : match.players) alive += IsAliveInRoom(GameArbiter::Instance(), p->uid);
    result->rank = end == GameState::Win ? 0 : teams ? 1
                                                     : alive;
    result->playTime = static_cast<float>(played);
    result->stats = match.userPlayer->stats;
    result->uid = match.userPlayer->uid;
    result->characterId = UserManager::Instance()->SelectedCharacterId();
    const GameRewardResult reward = GameRewardSystem::ApplyGameResult(result);
    // The rewards are printed only once they are stored.
    if (const auto& failure = UserManager::Instance()->saveFailure())
        throw std::runtime_error("the profile could not be saved: " + *failure);
    nlohmann::ordered_json out;
    out["trophy"] = reward.trophy;
    out["star"] = reward.star;
    out["killBolt"] = reward.killBolt;
    out["rankUpBolt"] = reward.rankUpBolt;
    return out;
}

// One match in progress.
struct MatchSimulator::Run {
    // Counts from 1; Begin subtracts 1 when it works out the seed.
    int index = 0;
    std::uint64_t seed = 0;
    // Belongs to the loaded scene, so it is good only until End loads Title.
    GameManager* match = nullptr;
    // Stays null when the options ask for no autopilot.
    AIPlayerBase* autopilot = nullptr;
    bool playing = false;  // set up, the autopilot seated
    // Goes back to 0 when play begins, so each cap counts its own phase only.
    int frames = 0;        // frames of the current phase
    double played = 0.0;   // seconds in Playing
};

namespace {
// Caps on frames: set-up takes a few simulated seconds, play is capped by its time limit.
constexpr int kSetUpFrames = 10000;
constexpr int kPlayFrames = 10'000'000;
}  // namespace

MatchSimulator::MatchSimulator(GameRuntime& runtime, SimulationOptions options)
    : runtime_(runtime), options_(std::move(options)) {}

nlohmann::ordered_json MatchSimulator::RunMatch(int index) {
    Begin(index);
    while (Step()) {
    }
    return End();
}

void MatchSimulator::Begin(int index) {
    auto& app = runtime_.app();
    engine::Application::Scope scope(app);
    run_ = std::make_shared<Run>();
    run_->index = index;
    // With a base seed of 100, match 3 gets 102, the same as match 1 of a run seeded with 102. A
    // single match can so be repeated without those before it.
    run_->seed = options_.seed + static_cast<std::uint64_t>(index - 1);
    auto* users = UserManager::Instance();
    auto* modes = GameModeManager::Instance();
    // Both managers are made by the start-up, so a missing one means it has to run first.
    if (!users || !modes) throw std::runtime_error("the start-up did not finish");
    if (options_.character) {
        users->AddCharacter(*options_.character);
        users->SetSelectedCharacterId(*options_.character);
    }
    modes->SetCurrentMode(options_.mode);
    // The person's match on this device, with its own random stream from the match's seed.
    MatchContext context = SoloMatchContext();
    context.random = std::make_shared<engine::RandomStream>(run_->seed);
    context.computerSeatsTrickleIn = !options_.seatsAtOnce;
    // Must come before the load: the scene's builder takes the context while loading, and would
    // otherwise fall back to the default one.
    SetNextMatchContext(std::move(context));
    if (!app.scenes().LoadSceneNow(engine::EnumToString(options_.mode))) throw std::runtime_error("no scene for the mode");
    run_->match = GameManager::Instance();
}

// Ends the set-up phase. Both ways out set `playing` and restart the frame count, with or without
// an autopilot.
void MatchSimulator::SeatAutopilot() {
    GameManager* match = run_->match;
    if (!match->userPlayer) throw std::runtime_error("the match did not seat the person");
    if (!options_.autopilot) {
        run_->playing = true;
        run_->frames = 0;
        return;
    }
    run_->autopilot = AttachComputerPlayer(*match->userPlayer, options_.mode);
    if (!run_->autopilot) throw std::runtime_error("no computer player for the mode");
    run_->autopilot->sendsReady = options_.autopilotReadies;
    auto room = GameArbiter::Instance()->LastUpdatedGameRoomData();
    // Unless the options name a level, the autopilot gets the one ComputerSeatLevel works out from
    // the room's players, or 1 when there is no room data.
    const int level = room ? GameManager::ComputerSeatLevel(room->players) : 1;
    run_->autopilot->SetAiLevel(options_.level.value_or(level));
    run_->playing = true;
    run_->frames = 0;
}

// True means a frame was run and another call is due; false means the match is over or has reached
// a cap, and End may follow.
bool MatchSimulator::Step(float frameTime) {
    auto& app = runtime_.app();
    engine::Application::Scope scope(app);
    if (StopRequested()) throw std::runtime_error("stopped");
    Run& run = *run_;
    GameManager* match = run.match;
    if (!run.playing) {
        // Up to set-up: finding the room and computer players joining.
        const bool ready = match->gameState() >= GameState::Ready && match->gameState() != GameState::None;
        // When the set-up frames run out the code goes on regardless, and SeatAutopilot throws if
        // the person has no seat by then.
        if (!ready && run.frames < kSetUpFrames) {
            ++run.frames;
            app.Tick(frameTime);
            return true;
        }
        SeatAutopilot();
    }
    // Time is added before the limit is tested and the frame is run. With a limit of 1 s and
    // frames of 0.25 s, three frames of play are run and the fourth call returns false.
    if (match->gameState() == GameState::Playing) run.played += frameTime;
    if (IsResult(match->gameState()) || run.played >= options_.maxSeconds || run.frames >= kPlayFrames) return false;
    ++run.frames;
    app.Tick(frameTime);
    return true;
}

nlohmann::ordered_json MatchSimulator::End() {
    auto& app = runtime_.app();
    engine::Application::Scope scope(app);
    // Copied and cleared at once, so that run_ is empty even if something below throws.
    const Run run = *run_;
    run_.reset();
    GameManager* match = run.match;
    const double played = run.played;
    const int index = run.index;
    auto* arbiter = GameArbiter::Instance();
    auto room = arbiter ? arbiter->LastUpdatedGameRoomData() : nullptr;
    const GameState end = match->gameState();

    nlohmann::ordered_json line;
    line["match"] = index;
    line["mode"] = engine::EnumToString(options_.mode);
    line["seed"] = run.seed;
    line["result"] = end == GameState::Win ? "Win" : end == GameState::Defeat ? "Defeat"
                                                                              : "Unfinished";
    // Stays null for modes without teams and for matches that were cut off.
    nlohmann::ordered_json winner = nullptr;
    const bool teams = match->CurrentModeSetting() && match->CurrentModeSetting()->teamMode;
    if (teams && IsResult(end) && match->userPlayer->teamId != Team::None) {
        const Team mine = match->userPlayer->teamId;
        // The outcome is the person's own: a Win names their team, and a Defeat of Blue names Red.
        winner = engine::EnumToString(end == GameState::Win ? mine : (mine == Team::Blue ? Team::Red : Team::Blue));
    }
    line["winnerTeam"] = winner;
    // Rounded to hundredths: 61.237 is written as 61.24.
    line["playSeconds"] = std::round(played * 100.0) / 100.0;
    line["teamBlueScore"] = match->teamBlueScore;
    line["teamRedScore"] = match->teamRedScore;
    line["suddenDeath"] = match->suddenDeath;
    // An ordered_json object keeps its members in a vector, so adding one can move the others.
    // `seats` must not be used after "reward" is added below.
    auto& seats = line["players"] = nlohmann::ordered_json::array();
    for (Player* p : match->players) {
        // 0 means that no AI plays the seat. The person's seat shows the autopilot's level, the
        // others that of their AIPlayerBase.
        int aiLevel = p == match->userPlayer && run.autopilot ? run.autopilot->aiLevel() : 0;
        if (auto* ai = p->gameObject().GetComponent<AIPlayerBase>()) aiLevel = ai->aiLevel();
        nlohmann::ordered_json s;
        s["uid"] = p->uid;
        s["displayName"] = p->displayName();
        s["characterId"] = p->characterSettings ? engine::EnumToString(p->characterSettings->id) : "None";
        s["team"] = TeamName(p->teamId);
        s["aiLevel"] = aiLevel;
        s["alive"] = IsAliveInRoom(arbiter, p->uid);
        s["kill"] = p->stats->kill;
        s["death"] = p->stats->death;
        s["assist"] = p->stats->assist;
        s["shoot"] = p->stats->shoot;
        s["goal"] = p->stats->goal;
        s["skillUsed"] = p->stats->skillUsed;
        seats.push_back(std::move(s));
    }
    // Adds up over all matches of this simulator, unfinished ones included.
    simulatedSeconds_ += played;
    // A match stopped by a cap has no result, so it changes nothing in the profile and has no
    // "reward" member.
    if (options_.applyToProfile && IsResult(end)) line["reward"] = ApplyToProfile(*match, end, played);
    if (options_.recordDir && room) {
        const auto file = *options_.recordDir / ("match-" + std::to_string(index) + ".json");
        // Written while the match is still loaded; a failed write throws, and the return to Title
        // below is then skipped.
        if (!engine::WriteFileAtomically(file, ToJsonText(*room))) throw std::runtime_error("can't write " + file.string());
    }
    // Back to a quiet scene, so the match and its arbiter go before the next one.
    app.scenes().LoadSceneNow("Title");
    app.RunFrames(2, kFrameTime);
    return line;
}

}  // namespace Velkor
