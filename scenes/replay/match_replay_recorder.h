#pragma once

#include "scenes/replay/replay_keeper.h"
#include "scenes/replay/replay_tape.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace Velkor {

class GameArbiter;

// Tapes every match the application plays, frame by frame from the room record its arbiter holds,
// and keeps each one that ends in a result. A match left before its end is not kept.
class MatchReplayRecorder {
public:
    explicit MatchReplayRecorder(std::filesystem::path dataDir) : keeper_(std::move(dataDir)) {}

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

    ReplayKeeper keeper_;
    std::map<std::string, std::string> began_;
    ReplayTape tape_;
    const GameArbiter* arbiter_ = nullptr;  // of the match taped; only compared
    std::string roomId_;
    double seconds_ = 0.0;
    bool online_ = false;
    bool done_ = false;  // the match taped has ended and is kept
    nlohmann::json pendingInput_ = nlohmann::json::array();
    std::filesystem::path lastKept_;
    std::string lastFailure_;
};

}  // namespace Velkor
