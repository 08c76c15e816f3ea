/*
 * Tapes the room record frame by frame and, at the first frame that shows a result, turns the tape
 * into a replay and writes it. Events queued by Input reach the tape in the next Frame, ahead of
 * that frame's room. An offline match is kept at once; for an online one the server is asked for
 * the whole stream, and KeepFetched writes the answer, or the device's own tape, once the request
 * is over.
 */
#include "scenes/replay/match_replay_recorder.h"

#include "arbiter/game_arbiter.h"
#include "core/time/date_string.h"
#include "core/util/application_info.h"
#include "engine/log/log.h"
#include "engine/util/enum_names.h"
#include "match/game_manager.h"
#include "scenes/replay/room_stream_fetch.h"
#include "services/cloud/cloud_backend.h"

namespace Velkor {
namespace {

bool IsResult(GameState s) { return s == GameState::Win || s == GameState::Defeat || s == GameState::Draw; }

}  // namespace

std::string MatchResultName(const GameManager& match) {
    if (IsResult(match.gameState())) return engine::EnumToString(match.gameState());
    // Reached when the match's own state names no result; what the match holds for this seat then
    // decides.
    const auto mine = match.ResultFor(match.localSeatUid());
    if (!mine) return "Unfinished";
    return *mine == GameResultType::Win ? "Win" : *mine == GameResultType::Draw ? "Draw"
                                                                                : "Defeat";
}

void MatchReplayRecorder::Input(float deltaTime, nlohmann::json events) {
    pendingInput_.push_back(nlohmann::json::array({deltaTime, std::move(events)}));
}

void MatchReplayRecorder::Frame(float deltaTime) {
    // Comes before the early returns below, so a fetch begun at a match's end is still kept after
    // its room has gone.
    KeepFetched();
    auto* arbiter = GameArbiter::Instance();
    auto* match = GameManager::Instance();
    const auto& room = arbiter ? arbiter->LastUpdatedGameRoomData() : nullptr;
    // The tutorial is a lesson, not a match to watch again.
    if (!room || !match || arbiter->Watched() || match->CurrentMode() == GameMode::Tutorial) {
        tape_ = ReplayTape();
        arbiter_ = nullptr;
        pendingInput_ = nlohmann::json::array();
        return;
    }
    // A new arbiter or a new room id alone is enough to start a fresh tape, whose first frame is
    // at 0 seconds.
    if (arbiter != arbiter_ || room->id != roomId_) {
        // Another match: whatever was taped before it did not end, and goes.
        tape_ = ReplayTape();
        arbiter_ = arbiter;
        roomId_ = room->id;
        seconds_ = 0.0;
        done_ = false;
        online_ = !match->IsAuthority();
    } else {
        seconds_ += deltaTime;
    }
    for (auto& frame : pendingInput_) tape_.Input(frame[0].get<float>(), std::move(frame[1]));
    pendingInput_ = nlohmann::json::array();
    // The result stays in the state for later frames too; without this each of them would finish
    // the match again.
    if (done_) return;
    tape_.Frame(seconds_, *room);
    // A follower's match keeps playing its state: the room says when it is over.
    if (IsResult(match->gameState()) || IsResult(room->state)) {
        const std::string judged = resultOf ? resultOf() : std::string();
        Finish(judged.empty() ? MatchResultName(*match) : judged);
    }
}

void MatchReplayRecorder::Finish(const std::string& result) {
    done_ = true;
    ReplaySummary summary;
    summary.gameVersion = ApplicationVersion();
    summary.mode = engine::EnumToString(GameManager::Instance()->CurrentMode());
    summary.date = ToISOString(DateTime::UtcNow());
    summary.result = result;
    summary.online = online_;
    if (!online_) summary.began = began_;
    Replay replay = tape_.Take(summary);
    auto cloud = online_ ? ICloudBackend::Default() : nullptr;
    if (!cloud) {
        Keep(replay);
        return;
    }
    // Set before KeepFetched is called, which takes a missing fallback to mean that no fetch is
    // waiting.
    fallback_ = std::move(replay);
    fetching_ = FetchRoomReplay(cloud->functions(), RoomPathOf(GameManager::Instance()->CurrentMode(), roomId_), std::move(summary));
    KeepFetched();
}

void MatchReplayRecorder::KeepFetched() {
    if (!fallback_ || !fetching_.IsCompleted()) return;
    auto fetched = fetching_.IsFaulted() ? std::nullopt : fetching_.Result();
    Keep(fetched ? *fetched : *fallback_);
    fallback_.reset();
    fetching_ = {};
}

void MatchReplayRecorder::Keep(const Replay& replay) {
    lastKept_ = keeper_.Keep(replay, lastFailure_);
    if (lastKept_.empty()) engine::Log::Warning("[MatchReplayRecorder:Keep] the replay was not kept: {0}", lastFailure_);
    else lastFailure_.clear();
}

}  // namespace Velkor
