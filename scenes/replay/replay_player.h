#pragma once

#include "arbiter/records/game_room_data.h"
#include "scenes/replay/replay_seeker.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Velkor {

// A moment worth jumping to: a goal or a kill, with who made it.
struct ReplayMoment {
    double seconds = 0.0;
    std::string what;  // "Goal" or "Kill"
    std::string playerUid;
};

// Plays a replay on a clock of its own: paused or at a speed, seeking anywhere. The room record it
// shows is the one the match published at the moment the clock reads.
class ReplayPlayer {
public:
    static constexpr float kMinSpeed = 0.25f;
    static constexpr float kMaxSpeed = 4.0f;

    // Throws std::runtime_error when the replay's stream does not build a room.
    explicit ReplayPlayer(std::shared_ptr<const Replay> replay);
    // A room under way: it grows by Append, and the clock waits at its end for more.
    explicit ReplayPlayer(std::shared_ptr<Replay> growing);
    void Append(std::vector<ReplayTick> ticks);
    bool live() const { return seeker_.growing(); }

    const ReplaySummary& summary() const { return replay_->summary; }
    double seconds() const { return seconds_; }
    double lengthSeconds() const { return seeker_.lengthSeconds(); }
    float speed() const { return speed_; }
    void SetSpeed(float speed);
    bool paused() const { return paused_; }
    void SetPaused(bool paused) { paused_ = paused; }
    bool ended() const { return seconds_ >= lengthSeconds(); }

    // Shows the moment (held to the match).
    void Seek(double seconds);
    // The clock moves on by `realSeconds` times the speed, unless paused.
    void Advance(float realSeconds);
    // The record at the clock's moment.
    const std::shared_ptr<GameRoomData>& shown() const { return shown_; }

    // The match's goals and kills, in order.
    const std::vector<ReplayMoment>& moments() const { return moments_; }

    // The seat whose ship the watcher's camera follows; empty: the whole arena. Kept here so it
    // outlives the scene, which is built again after a seek back in time.
    std::string followedUid;
    // For a room under way: asks for more of it as the clock moves (real seconds).
    std::function<void(float)> follow;

private:
    void FindMoments(std::size_t from);

    std::shared_ptr<const Replay> replay_;
    ReplaySeeker seeker_;
    double seconds_ = 0.0;
    float speed_ = 1.0f;
    bool paused_ = false;
    std::shared_ptr<GameRoomData> shown_;
    std::vector<ReplayMoment> moments_;
    std::size_t eventsKnown_ = 0;  // the match's events looked through for moments
};

}  // namespace Velkor
