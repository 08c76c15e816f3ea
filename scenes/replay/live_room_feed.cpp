/*
 * Lets a watcher follow a running room as a replay that grows. Start fetches the stream so far,
 * builds a player at its end and hangs the feed on the player's follow callback; that callback
 * drives Poll, and FetchMore appends what came in.
 */
#include "scenes/replay/live_room_feed.h"

#include "core/util/application_info.h"
#include "engine/util/enum_names.h"
#include "scenes/replay/replay_player.h"
#include "scenes/replay/room_stream_fetch.h"

#include <stdexcept>

namespace Velkor {

engine::Task<std::shared_ptr<ReplayPlayer>> LiveRoomFeed::Start(ICloudFunctions& functions, std::string roomPath) {
    ReplaySummary summary;
    summary.gameVersion = ApplicationVersion();
    summary.result = "Unfinished";
    auto sofar = co_await FetchRoomReplay(functions, roomPath, summary);
    if (!sofar) co_return nullptr;
    auto growing = std::make_shared<Replay>(std::move(*sofar));
    const std::size_t ticks = growing->ticks.size();
    std::shared_ptr<ReplayPlayer> player;
    try {
        player = std::make_shared<ReplayPlayer>(growing);
    } catch (const std::exception&) {
        co_return nullptr;
    }
    growing->summary.mode = engine::EnumToString(player->shown()->mode);
    player->Seek(player->lengthSeconds());
    std::shared_ptr<LiveRoomFeed> feed(new LiveRoomFeed(functions, roomPath, player));
    feed->next_ = ticks;
    // The callback owns the feed while the feed holds its player only weakly, so the two make no
    // cycle and the feed lasts as long as the callback.
    player->follow = [feed](float realSeconds) { feed->Poll(realSeconds); };
    co_return player;
}

void LiveRoomFeed::Poll(float realSeconds) {
    sincePoll_ += realSeconds;
    if (asking_ || sincePoll_ < kPollSeconds) return;
    sincePoll_ = 0.0f;
    request_ = FetchMore();
}

engine::Task<void> LiveRoomFeed::FetchMore() {
    asking_ = true;
    auto ticks = co_await FetchRoomTicks(functions_, roomPath_, next_);
    asking_ = false;
    auto player = player_.lock();
    if (!player || ticks.empty()) co_return;
    const std::size_t count = ticks.size();
    try {
        player->Append(std::move(ticks));
        // Moved on only after Append succeeded; when it throws, next_ stays and a later poll asks
        // for the same ticks.
        next_ += count;
    } catch (const std::exception&) {
        // A page that does not apply is asked for again.
    }
}

}  // namespace Velkor
