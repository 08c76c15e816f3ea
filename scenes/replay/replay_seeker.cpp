/*
 * Rebuilds the room at a tick by writing the stream's path changes into a JSON tree. Extend runs
 * through the ticks once, saving a copy of the tree at each keyframe; Show picks a starting tree,
 * applies the changes up to the tick, has the reader make a record of it and writes that tick's
 * poses on top. Poses are not accumulated, so only the shown tick's are needed.
 */
#include "scenes/replay/replay_seeker.h"

#include "arbiter/network/room_poses.h"
#include "store/tree/database_path.h"
#include "store/tree/json_tree.h"

#include <algorithm>
#include <stdexcept>

namespace Velkor {

// At least one tick is a precondition of the rest of the class, which reads back() and size() - 1.
ReplaySeeker::ReplaySeeker(std::shared_ptr<const Replay> replay) : replay_(std::move(replay)) {
    if (!replay_ || replay_->ticks.empty()) throw std::runtime_error("the replay holds no room");
    Extend(0);
}

// Both pointers hold the same Replay, so ticks pushed through growing_ are seen through replay_.
ReplaySeeker::ReplaySeeker(std::shared_ptr<Replay> growing) : ReplaySeeker(std::shared_ptr<const Replay>(growing)) {
    growing_ = std::move(growing);
}

// Works on copies and stores them after the last tick has applied, so a change that fails leaves
// tail_ and keyframes_ as they were. A keyframe includes its own tick's changes.
void ReplaySeeker::Extend(std::size_t from) {
    nlohmann::json rest = tail_;
    std::vector<nlohmann::json> keyframes;
    try {
        for (std::size_t i = from; i < replay_->ticks.size(); ++i) {
            for (const auto& [path, value] : replay_->ticks[i].changes) JsonTreeSet(rest, DatabasePath::Parse(path), value);
            if (i % kTicksPerKeyframe == 0) keyframes.push_back(rest);
        }
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("the replay's changes do not apply: ") + e.what());
    }
    if (!rest.is_object()) throw std::runtime_error("the replay's stream leaves no room");
    tail_ = std::move(rest);
    for (auto& k : keyframes) keyframes_.push_back(std::move(k));
}

void ReplaySeeker::Append(std::vector<ReplayTick> ticks) {
    if (!growing_) throw std::logic_error("only a replay under way grows");
    const std::size_t from = growing_->ticks.size();
    for (auto& t : ticks) {
        if (t.micros < growing_->ticks.back().micros) break;  // a page from before: nothing more of it is new
        growing_->ticks.push_back(std::move(t));
    }
    try {
        Extend(from);
    } catch (...) {
        // Extend has stored nothing at this point, so dropping the new ticks brings the replay
        // back in step with its keyframes.
        growing_->ticks.resize(from);
        throw;
    }
}

double ReplaySeeker::lengthSeconds() const { return SecondsOf(replay_->ticks.size() - 1); }

double ReplaySeeker::SecondsOf(std::size_t tick) const {
    return static_cast<double>(replay_->ticks[std::min(tick, replay_->ticks.size() - 1)].micros) / 1e6;
}

std::size_t ReplaySeeker::TickAt(double seconds) const {
    const auto& ticks = replay_->ticks;
    // Rounded, so that a time made by SecondsOf finds its own tick again. With ticks at 0, 20000
    // and 40000 micros, 0.03 s becomes 30000, the first later tick is 2, and the answer is 1. The
    // search needs ticks in time order; of equal times the last wins.
    const auto micros = static_cast<std::int64_t>(std::max(0.0, seconds) * 1e6 + 0.5);
    auto it = std::upper_bound(ticks.begin(), ticks.end(), micros, [](std::int64_t m, const ReplayTick& t) { return m < t.micros; });
    return it == ticks.begin() ? 0 : static_cast<std::size_t>(it - ticks.begin()) - 1;
}

void ReplaySeeker::Apply(std::size_t tick, bool incremental) {
    for (const auto& [path, value] : replay_->ticks[tick].changes) {
        const auto at = DatabasePath::Parse(path);
        JsonTreeSet(rest_, at, value);
        if (incremental) reader_.Changed(at);
    }
}

std::shared_ptr<GameRoomData> ReplaySeeker::Show(std::size_t tick) {
    tick = std::min(tick, replay_->ticks.size() - 1);
    // Tick 230 has keyframe 2, the tree at tick 200. From shown tick 205 it applies 206 to 230;
    // from 195 or 240 it copies the keyframe and applies 201 to 230.
    const std::size_t keyframe = tick / kTicksPerKeyframe;
    // On from the tick shown when it is before this one and no further than the keyframe.
    const bool onward = any_ && shown_ <= tick && shown_ >= keyframe * kTicksPerKeyframe;
    try {
        if (onward) {
            for (std::size_t i = shown_ + 1; i <= tick; ++i) Apply(i, true);
        } else {
            rest_ = keyframes_[keyframe];
            reader_.Reset();
            for (std::size_t i = keyframe * kTicksPerKeyframe + 1; i <= tick; ++i) Apply(i, false);
        }
    } catch (const std::exception& e) {
        // The tree may be half changed, so the next Show must start from a keyframe.
        any_ = false;
        throw std::runtime_error(std::string("the replay's changes do not apply: ") + e.what());
    }
    shown_ = tick;
    any_ = true;
    auto record = reader_.Read(rest_);
    if (!RoomPoses::Write(replay_->ticks[tick].poses, *record)) {
        reader_.Reset();
        any_ = false;
        throw std::runtime_error("the replay's poses do not fit its seats");
    }
    return record;
}

}  // namespace Velkor
