/*
 * Times the conversion of a large room record to JSON text and to a JSON document, the way back
 * from each, and the wrapping and opening of a single event. BusyRoom builds the room before the
 * timed loop, so its cost is left out of the results. The room benchmarks use it as their input or
 * as the source of their text or document, and BM_PostEvent uses it as the log it appends to.
 * BM_ReadEvent needs no room, only one envelope made in advance.
 */
#include "arbiter/records/game_events.h"
#include "arbiter/records/game_room_data.h"
#include "arbiter/records/player_input_events.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace Velkor {
namespace {

// A late-match room: six seats with a few input events each and 500 match events of every kind.
std::shared_ptr<GameRoomData> BusyRoom() {
    auto room = std::make_shared<GameRoomData>();
    room->id = "local_game_room_id";
    room->ownerId = "user-0";
    room->mode = GameMode::LastManStanding;
    room->state = GameState::Waiting;
    room->ball->ballState = BallState::Normal;
    room->ball->velocity = {3.25f, 0, -11.5f};
    for (int i = 0; i < 6; ++i) {
        auto seat = std::make_shared<PlayerData>();
        seat->uid = "_ai_player_Seat" + std::to_string(i);
        seat->displayName = "Seat" + std::to_string(i);
        seat->characterId = static_cast<CharacterId>(i);
        seat->dynamic->playerState = PlayerState::Idle;
        // Fractions give the number formatting and parsing real digits to handle: seat 5 stands at
        // about (8.5, 0, -1.5).
        seat->dynamic->position = {i * 1.7f, 0, -i * 0.3f};
        // A unit vector, since 0.36 + 0.64 = 1.
        seat->dynamic->direction = {0.6f, 0.8f};
        seat->dynamic->stats = std::make_shared<PlayerInGameStats>();
        seat->inputEvents.push_back(PlayerInputEventData::From(PlayerInputEventReady{}));
        // Captures alternate, true for even k and false for odd. With the Ready event before them
        // each seat holds 11 input events, 66 in the whole room.
        for (int k = 0; k < 10; ++k) {
            PlayerInputEventCapture capture;
            capture.capture = k % 2 == 0;
            seat->inputEvents.push_back(PlayerInputEventData::From(capture));
        }
        room->players.push_back(seat);
    }
    // The kind follows i % 7 and the seat i % 6. As 500 = 71 * 7 + 3, the first three kinds occur
    // 72 times and the other four 71 times. Because 6 and 7 share no factor, each kind that
    // carries the seat's uid meets all six seats within 42 events.
    for (int i = 0; i < 500; ++i) {
        const std::string uid = "_ai_player_Seat" + std::to_string(i % 6);
        switch (i % 7) {
            case 0: {
                GameEventState e;
                e.state = GameState::Playing;
                room->gameEvents.push_back(GameEventData::From(e));
                break;
            }
            case 1: {
                GameEventPlayerDie e;
                e.playerUid = uid;
                e.attackPlayerUid = "user-0";
                room->gameEvents.push_back(GameEventData::From(e));
                break;
            }
            case 2: {
                GameEventGoal e;
                e.team = Team::Blue;
                room->gameEvents.push_back(GameEventData::From(e));
                break;
            }
            case 3: {
                GameEventHitWall e;
                // The depth grows with i, so the wall hits differ: 0.03 for event 3, 0.1 for event
                // 10.
                e.position = {12.5f, 0, i * 0.01f};
                e.normal = {-1, 0, 0};
                room->gameEvents.push_back(GameEventData::From(e));
                break;
            }
            case 4: {
                GameEventPlayerEffect e;
                e.playerUid = uid;
                e.effectType = PlayerEffectId::Stun;
                e.durationInSec = 1.75f;
                e.creatorUid = "user-0";
                room->gameEvents.push_back(GameEventData::From(e));
                break;
            }
            case 5: {
                GameObjectLaser laser;
                laser.owner = uid;
                laser.start = {1, 0, 2};
                laser.end = {8.5f, 0, -3.25f};
                // Each laser event is constructed with its own loop index: 5, 12, 19 and so on.
                GameEventEntity e(i);
                e.playerUid = uid;
                e.SetObject(laser);
                room->gameEvents.push_back(GameEventData::From(e));
                break;
            }
            default: {
                GameEventPlayerShoot e;
                e.playerUid = uid;
                room->gameEvents.push_back(GameEventData::From(e));
            }
        }
    }
    return room;
}

void BM_RoomToText(benchmark::State& state) {
    const auto room = BusyRoom();
    // Adds up the text of all passes; SetBytesProcessed turns the total into bytes per second.
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = ToJsonText(*room);
        bytes += text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_RoomToText);

void BM_RoomToDocument(benchmark::State& state) {
    const auto room = BusyRoom();
    for (auto _ : state) benchmark::DoNotOptimize(ToJson(*room));
}
BENCHMARK(BM_RoomToDocument);

void BM_RoomFromText(benchmark::State& state) {
    // The temporary room lives until the end of this statement, which is long enough, because the
    // text is a string of its own. Each pass then parses that same string, so the byte total is
    // its size times the iterations.
    const std::string text = ToJsonText(*BusyRoom());
    for (auto _ : state) {
        auto room = ParseRecord<GameRoomData>(text);
        benchmark::DoNotOptimize(room);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RoomFromText);

// What a reader of an already-parsed database snapshot pays.
void BM_RoomFromDocument(benchmark::State& state) {
    // Parsed form made once and only read afterwards, so the loop times FromJson without any text
    // parsing.
    const nlohmann::json document = ToJson(*BusyRoom());
    for (auto _ : state) {
        // Made anew each pass, so the lists being filled start out as a default room has them;
        // constructing and destroying the room is part of the measure.
        GameRoomData room;
        FromJson(document, room);
        benchmark::DoNotOptimize(room);
    }
}
BENCHMARK(BM_RoomFromDocument);

// The arbiter's per-event work: wrap a typed record and append it to the log.
void BM_PostEvent(benchmark::State& state) {
    auto room = BusyRoom();
    // The 500 events of BusyRoom, the size the log falls back to when it is trimmed.
    const auto kept = room->gameEvents.size();
    GameEventPlayerEffect effect;
    effect.playerUid = "_ai_player_Seat3";
    effect.effectType = PlayerEffectId::Shield;
    effect.durationInSec = 2.5f;
    effect.creatorUid = "_ai_player_Seat3";
    for (auto _ : state) {
        room->gameEvents.push_back(GameEventData::From(effect));
        // The log is cut when it reaches 4597 entries, one more than 500 + 4096, and goes back to
        // 500. Dropping those 4097 events happens inside the timed loop, so its cost is spread
        // over the 4097 passes that added them.
        if (room->gameEvents.size() > kept + 4096) room->gameEvents.resize(kept);  // bound the memory
    }
}
BENCHMARK(BM_PostEvent);

// The view's per-event work: open the envelope back into its typed record.
void BM_ReadEvent(benchmark::State& state) {
    GameEventPlayerEffect effect;
    effect.playerUid = "_ai_player_Seat3";
    effect.creatorUid = "user-0";
    effect.durationInSec = 2.5f;
    const auto envelope = GameEventData::From(effect);
    // DoNotOptimize uses the parsed record, so the compiler cannot drop the Parse call whose
    // result nothing else reads.
    for (auto _ : state) benchmark::DoNotOptimize(envelope->Parse<GameEventPlayerEffect>());
}
BENCHMARK(BM_ReadEvent);

}  // namespace
}  // namespace Velkor
