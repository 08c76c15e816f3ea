#pragma once

#include "engine/task/task.h"
#include "scenes/replay/replay_keeper.h"
#include "scenes/replay/replay_tape.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace Velkor {

class GameArbiter;
class GameManager;

// How the match ended for this device's seat, as a replay's summary says it: "Win", "Defeat",
// "Draw", or "Unfinished" before the end (and for a side that holds no seat).
std::string MatchResultName(const GameManager& match);

// Tapes every match the application plays, frame by frame from the room record its arbiter holds,
// and keeps each one that ends in a result. A match left before its end is not kept.
class MatchReplayRecorder {
public:
    explicit MatchReplayRecorder(std::filesystem::path dataDir) : keeper_(std::move(dataDir)) {}

    // The person's result as the match's view judged it ("Win", "Defeat"; empty: not judged),
    // where a view shows the match: a follower's own state does not say it.
    std::function<std::string()> resultOf;
    // How the next matches began (an offline run's mode, seed and so on); kept in their replays.
    void SetBegan(std::map<std::string, std::string> began) { began_ = std::move(began); }
    // After each frame of `deltaTime` seconds, in the application's scope.
    void Frame(float deltaTime);
    // The device's input of the frame about to run, for an offline match's replay.
    void Input(float deltaTime, nlohmann::json events);

    // The last replay kept; empty before one.
    const std::filesystem::path& lastKept() const { return lastKept_; }
    // Why the last keep failed; empty when it did not.
    const std::string& lastFailure() const { return lastFailure_; }

private:
    void Finish(const std::string& result);
    void Keep(const Replay& replay);
    // An online match's whole stream, asked of the server when the match ended; the device's own
    // tape of it stands in when the server can't give it.
    void KeepFetched();

    ReplayKeeper keeper_;
    std::map<std::string, std::string> began_;
    ReplayTape tape_;
    const GameArbiter* arbiter_ = nullptr;  // of the match taped; only compared
    std::string roomId_;
    double seconds_ = 0.0;
    bool online_ = false;
    bool done_ = false;  // the match taped has ended and is kept
    nlohmann::json pendingInput_ = nlohmann::json::array();
    engine::Task<std::optional<Replay>> fetching_;
    std::optional<Replay> fallback_;
    std::filesystem::path lastKept_;
    std::string lastFailure_;
};

}  // namespace Velkor
