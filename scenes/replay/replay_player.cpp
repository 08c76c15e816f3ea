/*
 * Drives the replay clock and lists the match's goals and kills. Construction, and each Append,
 * first has the seeker take in the ticks and then scans them for moments, so a stream that doesn't
 * apply throws before anything is listed. Seek and Advance set seconds_, the seeker maps it to a
 * tick, and the record built for that tick becomes shown_.
 */
#include "scenes/replay/replay_player.h"

#include "arbiter/records/game_events.h"

#include <algorithm>
#include <charconv>
#include <exception>

namespace Velkor {
namespace {

using nlohmann::json;

// The events a change brings, with the index of the first: the whole room, the whole list or one entry.
const json* EventsOf(const std::string& path, const json& value, std::size_t& first) {
    // An entry's index must fill the rest of the path: "gameEvents/12" gives 12, while
    // "gameEvents/12/type" gives null, as it holds only part of an event.
    first = 0;
    if (path.empty()) return value.is_object() && value.contains("gameEvents") ? &value["gameEvents"] : nullptr;
    if (path == "gameEvents") return &value;
    constexpr std::string_view prefix = "gameEvents/";
    if (path.rfind(prefix, 0) != 0) return nullptr;
    const char* begin = path.data() + prefix.size();
    const auto [end, error] = std::from_chars(begin, path.data() + path.size(), first);
    return error == std::errc() && end == path.data() + path.size() ? &value : nullptr;
}

}  // namespace

ReplayPlayer::ReplayPlayer(std::shared_ptr<const Replay> replay) : replay_(replay), seeker_(std::move(replay)) {
    FindMoments(0);
    shown_ = seeker_.Show(0);
}

ReplayPlayer::ReplayPlayer(std::shared_ptr<Replay> growing) : replay_(growing), seeker_(growing) {
    FindMoments(0);
    shown_ = seeker_.Show(0);
}

void ReplayPlayer::Append(std::vector<ReplayTick> ticks) {
    // Taken before the seeker grows the shared replay, so that only the new ticks are scanned.
    const std::size_t from = replay_->ticks.size();
    seeker_.Append(std::move(ticks));
    FindMoments(from);
}

void ReplayPlayer::SetSpeed(float speed) { speed_ = std::clamp(speed, kMinSpeed, kMaxSpeed); }

void ReplayPlayer::Seek(double seconds) {
    seconds_ = std::clamp(seconds, 0.0, lengthSeconds());
    shown_ = seeker_.ShowAt(seconds_);
}

void ReplayPlayer::Advance(float realSeconds) {
    // Runs even while paused, and before the clock is held to the length.
    if (follow) follow(realSeconds);
    if (!paused_) seconds_ = std::min(lengthSeconds(), seconds_ + double(realSeconds) * speed_);
    const std::size_t tick = seeker_.TickAt(seconds_);
    // While the clock stays within one tick the same record object is kept; nothing is rebuilt.
    if (tick != seeker_.shownTick() || !shown_) shown_ = seeker_.Show(tick);
}

void ReplayPlayer::FindMoments(std::size_t from) {
    // Counts events already looked through, so a list sent whole again adds no moment twice: with
    // 3 known and 5 in the list, only indexes 3 and 4 are read.
    std::size_t& known = eventsKnown_;
    for (std::size_t i = from; i < replay_->ticks.size(); ++i) {
        const auto& tick = replay_->ticks[i];
        const double at = double(tick.micros) / 1e6;
        for (const auto& [path, value] : tick.changes) {
            std::size_t first = 0;
            const json* events = EventsOf(path, value, first);
            if (!events) continue;
            const auto add = [&](const json& envelope) {
                GameEventData e;
                try {
                    FromJson(envelope, e);
                } catch (const std::exception&) {
                    // An event that doesn't read is skipped but still counted as known.
                    return;
                }
                if (e.type == GameEventType::Goal) {
                    moments_.push_back({at, "Goal", {}});
                } else if (e.type == GameEventType::PlayerDie) {
                    if (auto die = e.Parse<GameEventPlayerDie>()) moments_.push_back({at, "Kill", die->attackPlayerUid});
                }
            };
            if (path.empty() || path == "gameEvents") {
                if (!events->is_array()) continue;
                for (std::size_t i = known; i < events->size(); ++i) add((*events)[i]);
                known = std::max(known, events->size());
            } else if (first >= known) {
                add(*events);
                known = first + 1;
            }
        }
    }
}

}  // namespace Velkor
